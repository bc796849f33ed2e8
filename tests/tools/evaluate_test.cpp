// The evaluation rules as a player meets them, through `fennigold-math evaluate`.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "run_tool.hpp"

namespace fg::testing {
namespace {

// Frames by symbol.
constexpr int DDs = 12, bar1 = 15, bar2 = 19, bar3 = 23, bonus = 27, cherries = 28, seven = 36, ZEL = 41;

// Reel 1 all bar1, reel 2 all bar2, reel 3 all bar3: no line pays anything. Cases change cells.
struct Grid {
    // Cells are numbered from 1, reel by reel: cells 1 to 3 are reel 1, 4 to 6 reel 2, 7 to 9 reel
    // 3. Cell 5 is therefore index 4.
    std::array<int, 9> frames{bar1, bar1, bar1, bar2, bar2, bar2, bar3, bar3, bar3};
    // Expects a cell from 1 to 9. The returned reference allows chaining on a temporary Grid,
    // which is copied into its Case before the temporary ends.
    Grid& set(int cell, int frame) {
        frames[static_cast<std::size_t>(cell - 1)] = frame;
        return *this;
    }
    // Takes three cells, then their three frames: line(2, 5, 8, DDs, DDs, bonus) puts 12 in cells
    // 2 and 5 and 27 in cell 8. The cells need not form a pay line; all_DDs_five_lines uses it to
    // fill whole reels.
    Grid& line(int c1, int c2, int c3, int f1, int f2, int f3) { return set(c1, f1).set(c2, f2).set(c3, f3); }
    // Gives the form --frames expects; an unchanged grid reads 15,15,15,19,19,19,23,23,23.
    std::string text() const {
        std::string joined;
        for (int frame : frames) {
            if (!joined.empty()) joined += ',';
            joined += std::to_string(frame);
        }
        return joined;
    }
};

// One evaluation: the inputs down to jackpot, then the expected answer. The table below fills the
// fields by position, so their order matters.
struct Case {
    const char* name;
    Grid grid;
    int lines;
    int level;
    bool doubled;
    // Kept as text so that a value such as 200000.5 reaches the command line exactly as written.
    const char* jackpot; // nullptr: the default 200000
    std::vector<long long> linewins;
    std::vector<int> bonusmarks;
    // After doubling, so it can exceed the sum of linewins: two lines of 10000 with double give
    // 40000.
    long long totalwin;
    const char* outcome;
    // Tells whether a played line paid the jackpot itself, which is not the same as the outcome
    // "jackpot": a DDs line at level 200 has the outcome without the hit, and a doubled jackpot of
    // 1234.5 has the hit but the outcome "big".
    bool jackpot_hit;
};

class EvaluateTest : public ::testing::TestWithParam<Case> {};

TEST_P(EvaluateTest, PaysAsTheRulesSay) {
    const Case& c = GetParam();
    std::string args = "evaluate --frames " + c.grid.text() + " --lines " + std::to_string(c.lines) + " --level " +
                       std::to_string(c.level);
    // The optional flags are added only when a case asks for them, so the other cases also test
    // the defaults.
    if (c.doubled) args += " --double";
    if (c.jackpot) args += std::string(" --jackpot ") + c.jackpot;
    const ToolRun run = run_tool(args);
    // Stops here on a failed run, with the tool's own message, before its output is parsed as
    // JSON.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    // Whole vectors are compared, so a wrong number of lines fails as well as a wrong amount.
    EXPECT_EQ(json["linewins"].get<std::vector<long long>>(), c.linewins);
    EXPECT_EQ(json["bonusmarks"].get<std::vector<int>>(), c.bonusmarks);
    EXPECT_EQ(json["totalwin"].get<long long>(), c.totalwin);
    EXPECT_EQ(json["outcome"].get<std::string>(), c.outcome);
    EXPECT_EQ(json["jackpot"].get<bool>(), c.jackpot_hit);
}

// Pairs of cases sit on either side of a bound. At level 20 two lines of 400 make 800 = 40 x 20,
// which is big; at level 30, 600 + 150 = 750 stays under 1200 and is plain. Cherries paying 50 at
// level 1 are plain, so the bound there is not 40 x 1. A total of 200000 is jackpot size, 199000
// is not. Rounding comes before doubling: 1234.5 becomes 1235, then 2470, where doubling first
// would give 2469. A bonus mark turns a win of 400 into "wheel", but not one of jackpot size.
const Case cases[] = {
    // Where a bonus on reel 3 counts.
    {"one_line_bonus_in_cell_8", Grid().set(8, bonus), 1, 1, false, nullptr, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 0, "wheel", false},
    {"one_line_bonus_in_cells_7_and_9", Grid().set(7, bonus).set(9, bonus), 1, 1, false, nullptr, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, "none", false},
    {"three_lines_bonus_in_7_8_9", Grid().set(7, bonus).set(8, bonus).set(9, bonus), 3, 1, false, nullptr, {0, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, 0, "wheel", false},
    {"five_lines_bonus_in_cell_7", Grid().set(7, bonus), 5, 1, false, nullptr, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, 0, "wheel", false},
    {"five_lines_bonus_in_cell_9", Grid().set(9, bonus), 5, 1, false, nullptr, {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}, 0, "wheel", false},
    {"bonus_line_pays_nothing_after_DDs_DDs", Grid().line(2, 5, 8, DDs, DDs, bonus), 1, 1, false, nullptr, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 0, "wheel", false},
    {"bonus_and_a_paying_line", Grid().line(1, 4, 7, seven, seven, seven).set(8, bonus), 2, 1, false, nullptr, {0, 400, 0, 0, 0}, {1, 0, 0, 0, 0}, 400, "wheel", false},
    // Which rule pays.
    {"ZEL_ZEL_ZEL_is_the_jackpot_not_the_mix", Grid().line(2, 5, 8, ZEL, ZEL, ZEL), 1, 1, false, nullptr, {200000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 200000, "jackpot", true},
    {"DDs_DDs_DDs_is_rule_1_not_the_mix", Grid().line(2, 5, 8, DDs, DDs, DDs), 1, 1, false, nullptr, {10000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 10000, "big", false},
    {"mix_ZEL_DDs_ZEL", Grid().line(2, 5, 8, ZEL, DDs, ZEL), 1, 1, false, nullptr, {4000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 4000, "big", false},
    {"two_of_a_kind_pays_nothing", Grid().line(2, 5, 8, cherries, cherries, bar3), 1, 1, false, nullptr, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, "none", false},
    {"unplayed_line_is_not_paid", Grid().line(3, 6, 9, seven, seven, seven), 2, 1, false, nullptr, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, "none", false},
    // Amounts by level.
    {"level_10_DDs_DDs_DDs", Grid().line(2, 5, 8, DDs, DDs, DDs), 1, 10, false, nullptr, {10000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 10000, "big", false},
    {"level_11_DDs_DDs_DDs", Grid().line(2, 5, 8, DDs, DDs, DDs), 1, 11, false, nullptr, {11000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 11000, "big", false},
    {"level_11_bar2_pays_12_per_level", Grid().line(2, 5, 8, bar2, bar2, bar2), 1, 11, false, nullptr, {132, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 132, "plain", false},
    {"level_11_sevens_reach_40_per_level", Grid().line(2, 5, 8, seven, seven, seven), 1, 11, false, nullptr, {440, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 440, "big", false},
    {"level_1_cherries_are_plain", Grid().line(2, 5, 8, cherries, cherries, cherries), 1, 1, false, nullptr, {50, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 50, "plain", false},
    {"level_20_total_reaches_40_per_level", Grid().line(2, 5, 8, bar3, bar3, bar3).line(1, 4, 7, bar3, bar3, bar3), 2, 20, false, nullptr, {400, 400, 0, 0, 0}, {0, 0, 0, 0, 0}, 800, "big", false},
    {"level_30_total_below_40_per_level_is_plain", Grid().line(2, 5, 8, bar3, bar3, bar3).line(3, 6, 9, bar1, bar1, bar1), 3, 30, false, nullptr, {600, 0, 150, 0, 0}, {0, 0, 0, 0, 0}, 750, "plain", false},
    // The jackpot's rounding and doubling.
    {"jackpot_half_rounds_up", Grid().line(2, 5, 8, ZEL, ZEL, ZEL), 1, 1, false, "200000.5", {200001, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 200001, "jackpot", true},
    {"jackpot_below_half_rounds_down", Grid().line(2, 5, 8, ZEL, ZEL, ZEL), 1, 1, false, "200000.49", {200000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 200000, "jackpot", true},
    {"double_jackpot_line_keeps_single_linewin", Grid().line(2, 5, 8, ZEL, ZEL, ZEL), 1, 1, true, "1234.5", {1235, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 2470, "big", true},
    {"small_jackpot_on_unplayed_line", Grid().line(1, 4, 7, ZEL, ZEL, ZEL), 1, 1, false, "900", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, "none", false},
    {"two_DDs_lines_level_5_double", Grid().line(2, 5, 8, DDs, DDs, DDs).line(1, 4, 7, DDs, DDs, DDs), 2, 5, true, nullptr, {10000, 10000, 0, 0, 0}, {0, 0, 0, 0, 0}, 40000, "big", false},
    // Jackpot-size wins, whatever pays them.
    {"level_200_DDs_line_is_jackpot_size", Grid().line(2, 5, 8, DDs, DDs, DDs), 1, 200, false, nullptr, {200000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 200000, "jackpot", false},
    {"level_199_DDs_line_is_big", Grid().line(2, 5, 8, DDs, DDs, DDs), 1, 199, false, nullptr, {199000, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 199000, "big", false},
    {"jackpot_size_ignores_bonus_marks", Grid().line(2, 5, 8, DDs, DDs, DDs).set(7, bonus), 2, 100, true, nullptr, {100000, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, 200000, "jackpot", false},
    {"all_DDs_five_lines", Grid().line(1, 2, 3, DDs, DDs, DDs).line(4, 5, 6, DDs, DDs, DDs).line(7, 8, 9, DDs, DDs, DDs), 5, 1, false, nullptr, {10000, 10000, 10000, 10000, 10000}, {0, 0, 0, 0, 0}, 50000, "big", false},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. run_tool also names its output files after the test, which keeps the cases'
// files apart.
INSTANTIATE_TEST_SUITE_P(Rules, EvaluateTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* arguments;
};

class EvaluateRefusesTest : public ::testing::TestWithParam<BadCase> {};

// A bad command line is refused with one line on stderr and code 2, and nothing on stdout.
TEST_P(EvaluateRefusesTest, WithOneLineAndCode2) {
    // The arguments reach the shell unchanged, so a new case must not contain characters the shell
    // would interpret.
    const ToolRun run = run_tool(GetParam().arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Must hold before the next check, which subtracts 1 from the size.
    ASSERT_FALSE(run.err.empty());
    // The first newline has to be the last character, which proves exactly one finished line; text
    // without a newline fails too.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

const BadCase bad_cases[] = {
    {"no_frames", "evaluate --lines 1 --level 1"},
    {"no_lines", "evaluate --frames 12,12,12,19,19,19,23,23,23 --level 1"},
    {"no_level", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1"},
    {"eight_frames", "evaluate --frames 12,12,12,19,19,19,23,23 --lines 1 --level 1"},
    {"ten_frames", "evaluate --frames 12,12,12,19,19,19,23,23,23,23 --lines 1 --level 1"},
    {"empty_frame", "evaluate --frames 12,,12,19,19,19,23,23,23 --lines 1 --level 1"},
    {"frame_11", "evaluate --frames 11,12,12,19,19,19,23,23,23 --lines 1 --level 1"},
    {"frame_42", "evaluate --frames 12,12,12,19,19,19,23,23,42 --lines 1 --level 1"},
    {"frame_not_a_number", "evaluate --frames 12,x,12,19,19,19,23,23,23 --lines 1 --level 1"},
    {"lines_0", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 0 --level 1"},
    {"lines_6", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 6 --level 1"},
    {"lines_fraction", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1.5 --level 1"},
    {"level_0", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 0"},
    {"level_huge", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 99999999999999999999"},
    {"jackpot_not_a_number", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 1 --jackpot lots"},
    {"jackpot_negative", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 1 --jackpot -5"},
    {"jackpot_missing_value", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 1 --jackpot"},
    {"unknown_flag", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 1 --triple"},
    {"double_with_value", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --level 1 --double=yes"},
    {"flag_twice", "evaluate --frames 12,12,12,19,19,19,23,23,23 --lines 1 --lines 2 --level 1"},
    {"unknown_command", "spin"},
    {"report_unknown_flag", "report --csv"},
    {"report_bad_spins", "report --monte-carlo many"},
};

INSTANTIATE_TEST_SUITE_P(BadArguments, EvaluateRefusesTest, ::testing::ValuesIn(bad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fg::testing
