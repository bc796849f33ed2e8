// `fennigold-math report`: the machine's exact mathematics, optionally checked by simulation
// and drawn as a plot.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace fg::math {

// Throws UsageError on a bad command line; returns the exit code otherwise.
int report_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

} // namespace fg::math
