// The figures of one way of playing (lines, level, double payouts, jackpot amount), computed
// exactly from the grid distribution, and the machine's whole exact report.
#pragma once
#include <array>
#include <vector>

#include "machine/reels/spin.hpp"
#include "tools/math/grid_distribution.hpp"
#include "tools/math/wheel_model.hpp"

namespace fg::math {

struct Play {
    int linesplayed = 1;
    int level = 1;
    bool doublepayouts = false;
    double jackpot = 200000.0;
};

// Returns are per credit bet, the bet being lines x level. The sd_ fields are the standard
// deviations per spin of a long run's return, from which a simulation's standard errors follow;
// the wheel's include the correlation of awards through the stored angle.
struct Figures {
    double rtp_lines = 0, rtp_wheel = 0, rtp_total = 0;
    double sd_lines = 0, sd_wheel = 0, sd_total = 0;
    double hit_frequency = 0; // some played line pays or marks the wheel: every class but none
    double p_wheel = 0;       // the wheel bonus starts (its outcome class)
    double p_jackpot_line = 0;
    std::array<double, reels::outcome_count> outcome{}; // by fg::reels::Outcome
};

Figures exact_figures(const GridDistribution& grid, const Play& play, const RestingAngle& wheel);

// The expected line win of one line, by level: c for levels 1 to 10 (the jackpot included), and
// a + b x L from level 11 on, where a is the jackpot's share and b the multipliers' share.
struct LineFormula {
    double c = 0, a = 0, b = 0;
    double jackpot_chance = 0; // ZEL ZEL ZEL on one line
};
LineFormula line_formula(const LineDistribution& line, double jackpot);

struct ExactReport {
    double jackpot = 200000.0;
    LineDistribution line;
    LineFormula formula;
    RestingAngle wheel;
    std::array<GridDistribution, reels::payline_count> grids; // for 1 to 5 lines
    std::vector<Play> plays;
    std::vector<Figures> figures; // one per play
};

// The levels that stand for the rest: 1 to 10 (the class chances are the same over these), and
// samples from 11 on, where a total may cross the jackpot-size floor as the level grows.
inline constexpr std::array<int, 16> report_levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 50, 100, 200, 1000};

ExactReport exact_report(double jackpot);
const Figures& figures_for(const ExactReport& report, int linesplayed, int level, bool doublepayouts);

} // namespace fg::math
