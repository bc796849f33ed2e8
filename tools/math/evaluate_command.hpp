// `fennigold-math evaluate`: one spin's evaluation from given frames, printed as JSON.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace fg::math {

// Throws UsageError on a bad command line.
int evaluate_command(const std::vector<std::string>& words, std::ostream& out);

} // namespace fg::math
