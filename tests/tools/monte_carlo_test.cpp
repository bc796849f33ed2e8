// Every exact figure of the report agrees with a long simulation of the real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "run_tool.hpp"

namespace fg::testing {
namespace {

// Runs the report with a simulation whose length is set at build time, then compares each
// simulated figure with the exact one, allowing three times the standard error the report gives
// for it.
TEST(MonteCarlo, EveryFigureWithinThreeStandardErrors) {
    const ToolRun run = run_tool("report --json --monte-carlo " + std::to_string(FG_MONTE_CARLO_SPINS));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const auto& checks = report["monte_carlo"]["checks"];
    // Without this, an empty list would pass with nothing compared.
    ASSERT_FALSE(checks.empty());
    for (const auto& check : checks) {
        const double exact = check["exact"], simulated = check["simulated"], error = check["standard_error"];
        const std::string where = check["figure"].get<std::string>() + " lines " + check["lines"].dump() + " level " +
                                  check["level"].dump() + " double " + check["double"].dump();
        // A standard error of 0 leaves no tolerance, so the two figures must be identical.
        if (error == 0)
            EXPECT_EQ(simulated, exact) << where;
        else
            EXPECT_LE(std::abs(simulated - exact), 3 * error) << where << ": exact " << exact << " simulated " << simulated;
    }
}

} // namespace
} // namespace fg::testing
