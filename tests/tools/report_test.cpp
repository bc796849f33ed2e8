// The exact report against figures worked out by hand, and its plot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_tool.hpp"

namespace fg::testing {
namespace {

const nlohmann::json& play(const nlohmann::json& report, int lines, int level, bool doubled) {
    for (const auto& entry : report["plays"])
        if (entry["lines"] == lines && entry["level"] == level && entry["double"] == doubled) return entry;
    throw std::runtime_error("play missing from the report");
}

TEST(Report, OneLineFiguresMatchHandCounts) {
    const ToolRun run = run_tool("report --json");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // One line is cells 2, 5, 8: the wheel starts exactly when cell 8 shows the bonus, since that
    // line then pays nothing; ZEL ZEL ZEL is 1 x 1 x 1 out of 29 x 29 x 30.
    const auto& one = play(report, 1, 1, false);
    EXPECT_NEAR(one["p_wheel"].get<double>(), 1.0 / 30, 1e-15);
    EXPECT_NEAR(one["p_jackpot_line"].get<double>(), 1.0 / 25230, 1e-15);
    // Levels 1 to 10 pay fixed amounts: the line return falls as 1 / level.
    EXPECT_NEAR(play(report, 3, 10, false)["rtp_lines"].get<double>() * 10, one["rtp_lines"].get<double>(), 1e-12);
    // Double payouts double the line return; the wheel's chance does not move at level 1.
    const auto& doubled = play(report, 1, 1, true);
    EXPECT_NEAR(doubled["rtp_lines"].get<double>(), 2 * one["rtp_lines"].get<double>(), 1e-12);
    EXPECT_NEAR(doubled["p_wheel"].get<double>(), 1.0 / 30, 1e-15);
    // Three lines: a bonus on any of cells 7, 8, 9, unless ZEL ZEL ZEL on another line makes it a
    // jackpot-size win (with the default jackpot of 200000).
    const double bonus = 1 - 29.0 * 29 * 29 / (30 * 30 * 30);
    EXPECT_LT(play(report, 3, 1, false)["p_wheel"].get<double>(), bonus);
    EXPECT_GT(play(report, 3, 1, false)["p_wheel"].get<double>(), bonus - 3.0 / 25230);
    double sum = 0;
    for (const auto& [name, p] : play(report, 5, 11, true)["outcomes"].items()) sum += p.get<double>();
    EXPECT_NEAR(sum, 1, 1e-12);
}

TEST(Report, PlotIsAnSvgPicture) {
    const std::string file = ::testing::TempDir() + "fennigold-rtp.svg";
    const ToolRun run = run_tool("report --plot '" + file + "'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string svg = read_all(file);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(run_tool("report --plot /nonexistent-dir/x.svg").exit_code, 1);
}

} // namespace
} // namespace fg::testing
