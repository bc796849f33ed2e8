// The exact report and a simulation's checks as text for a person.
#pragma once
#include <ostream>
#include <vector>

#include "tools/math/figures.hpp"
#include "tools/math/monte_carlo.hpp"

namespace fg::math {

void write_report_text(std::ostream& out, const ExactReport& report, double exact_seconds);
void write_checks_text(std::ostream& out, const Simulation& simulation, std::uint64_t seed, const std::vector<Check>& checks);

} // namespace fg::math
