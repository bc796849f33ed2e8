/*
 * Computes returns, standard deviations and outcome chances by summing over weighted rule counts
 * instead of playing spins. exact_report builds the line distribution, the wheel's figures and the
 * five grids once, then runs exact_figures for each combination of boost, level and line count;
 * figures_for finds one of the results again. line_formula needs the single-line distribution
 * alone.
 */
#include "tools/math/figures.hpp"

#include <cmath>
#include <stdexcept>

namespace fg::math {
namespace {

using reels::Credits;
using reels::LineRule;
using reels::Outcome;

// Rounding can push the difference slightly below zero when the spread is tiny, and the square
// root taken later would then be NaN.
double variance(double mean, double mean_square) { return std::max(0.0, mean_square - mean * mean); }

} // namespace

// One pass over the entries gives the line side; the wheel side is joined on through its mean and
// mean square. The grid must be built for play.linesplayed, because the counts come from the grid
// but the bet comes from the play.
Figures exact_figures(const GridDistribution& grid, const Play& play, const RestingAngle& wheel) {
    Figures f;
    const double bet = static_cast<double>(play.linesplayed) * play.level;
    const double boost = play.doublepayouts ? 2.0 : 1.0;
    long double x_mean = 0, x_square = 0, x_on_wheel = 0;
    for (const WeightedCounts& entry : grid.entries) {
        const long double p = static_cast<long double>(entry.weight) / grid.total;
        Credits lines_won = 0;
        for (std::size_t r = 1; r < entry.counts.size(); ++r)
            lines_won += entry.counts[r] * reels::rule_amount(static_cast<LineRule>(r), play.level, play.jackpot);
        // Doubled before the classification, so outcome_class judges the amount after the boost.
        const Credits total = play.doublepayouts ? 2 * lines_won : lines_won;
        const bool marked = entry.counts[static_cast<std::size_t>(LineRule::bonus)] > 0;
        const Outcome outcome = reels::outcome_class(total, marked, play.level);
        f.outcome[static_cast<std::size_t>(outcome)] += static_cast<double>(p);
        if (entry.counts[static_cast<std::size_t>(LineRule::ZEL)] > 0) f.p_jackpot_line += static_cast<double>(p);
        // Return per credit bet: 5 lines at level 2 bet 10, so a total of 40 gives x = 4.
        const long double x = total / bet;
        x_mean += p * x;
        x_square += p * x * x;
        if (outcome == Outcome::wheel) x_on_wheel += p * x;
    }
    f.p_wheel = f.outcome[static_cast<std::size_t>(Outcome::wheel)];
    f.hit_frequency = 1.0 - f.outcome[static_cast<std::size_t>(Outcome::none)];

    // The award is the segment's value at the level, doubled with the boost; the resting angle
    // is taken in its long run, independent of the spin that started the wheel.
    const bool multiplier = play.level >= multiplier_wheel_level;
    // Converts a segment's value to a return per credit bet. On the multiplier wheel the level
    // cancels against the bet, so 5 lines with the boost give 2 / 5 = 0.4 at each such level; on
    // the plain wheel the return shrinks as the level grows.
    const double scale = boost * (multiplier ? play.level : 1) / bet;
    const double v_mean = multiplier ? wheel.multiplier_mean : wheel.plain_mean;
    const double v_square = multiplier ? wheel.multiplier_mean_square : wheel.plain_mean_square;
    const double w_mean = f.p_wheel * v_mean * scale;
    // The long run's variance: awards in a row share the stored angle, which stretches the part
    // that comes from the segment's spread by the correlation time.
    const double v_spread = v_square - v_mean * v_mean;
    // With mean 10, mean square 150 and correlation time 3, the bracket is 150 + 50 x 2 = 250. A
    // correlation time of 1 leaves the plain mean square.
    const double w_square = f.p_wheel * (v_square + v_spread * (wheel.correlation_time - 1)) * scale * scale;
    // Mean of line return times wheel return. Spins without the wheel add nothing, so x_on_wheel
    // is enough.
    const double xw_mean = static_cast<double>(x_on_wheel) * v_mean * scale;

    f.rtp_lines = static_cast<double>(x_mean);
    f.rtp_wheel = w_mean;
    f.rtp_total = f.rtp_lines + f.rtp_wheel;
    const double var_x = variance(f.rtp_lines, static_cast<double>(x_square));
    const double var_w = variance(w_mean, w_square);
    f.sd_lines = std::sqrt(var_x);
    f.sd_wheel = std::sqrt(var_w);
    // Line wins and wheel awards come from the same spin and are not independent, so twice their
    // covariance joins the two variances.
    f.sd_total = std::sqrt(std::max(0.0, var_x + var_w + 2 * (xw_mean - f.rtp_lines * w_mean)));
    return f;
}

LineFormula line_formula(const LineDistribution& line, double jackpot) {
    LineFormula formula;
    for (std::size_t r = 1; r < line.weight.size(); ++r) {
        const double p = static_cast<double>(line.weight[r]) / static_cast<double>(line.total);
        if (static_cast<LineRule>(r) == LineRule::ZEL) {
            formula.jackpot_chance = p;
            formula.a = p * static_cast<double>(reels::jackpot_amount(jackpot));
        } else {
            formula.c += p * static_cast<double>(reels::rule_pays[r].fixed);
            formula.b += p * static_cast<double>(reels::rule_pays[r].per_level);
        }
    }
    // Added after the loop because c includes the jackpot's share at the low levels, while a must
    // stay separate for the higher ones.
    formula.c += formula.a;
    return formula;
}

ExactReport exact_report(double jackpot) {
    ExactReport report;
    report.jackpot = jackpot;
    report.line = line_distribution();
    report.formula = line_formula(report.line, jackpot);
    report.wheel = resting_angle();
    for (int lines = 1; lines <= reels::payline_count; ++lines)
        report.grids[static_cast<std::size_t>(lines - 1)] = grid_distribution(lines);
    for (bool doubled : {false, true})
        for (int level : report_levels)
            for (int lines = 1; lines <= reels::payline_count; ++lines) {
                // plays and figures grow in step, so one index serves both: 2 x 16 x 5 = 160
                // entries. A grid depends on the line count alone and is reused across levels and
                // boost.
                const Play play{lines, level, doubled, jackpot};
                report.plays.push_back(play);
                report.figures.push_back(exact_figures(report.grids[static_cast<std::size_t>(lines - 1)], play, report.wheel));
            }
    return report;
}

// The jackpot is not compared, as a report is made for one amount. A level outside report_levels,
// such as 12, throws. The reference points into the report and lasts no longer than it does.
const Figures& figures_for(const ExactReport& report, int linesplayed, int level, bool doublepayouts) {
    for (std::size_t i = 0; i < report.plays.size(); ++i) {
        const Play& play = report.plays[i];
        if (play.linesplayed == linesplayed && play.level == level && play.doublepayouts == doublepayouts)
            return report.figures[i];
    }
    throw std::out_of_range("no such play in the report");
}

} // namespace fg::math
