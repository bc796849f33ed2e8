// The machine-readable form of the exact report and of a simulation's checks.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/math/figures.hpp"
#include "tools/math/monte_carlo.hpp"

namespace fg::math {

nlohmann::json report_json(const ExactReport& report, double exact_seconds);
nlohmann::json simulation_json(const Simulation& simulation, std::uint64_t seed, const std::vector<Check>& checks);

} // namespace fg::math
