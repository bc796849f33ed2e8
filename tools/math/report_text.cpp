/*
 * Prints the report as fixed-width text tables in a set order: symbols, one line, the wheel, then
 * returns and chances, each for single and for double payouts. Formatted rows go through one
 * printf-style helper, and the column widths in a table's heading must match those in its rows.
 * The numbers in the tables come from the report, but some sentences hold literal figures that do
 * not follow a change in the model. The simulation's checks form a separate table with its own
 * entry point.
 */
#include "tools/math/report_text.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace fg::math {
namespace {

using reels::LineRule;
using reels::Outcome;

// Measures first, then prints: the first snprintf returns the length without the terminator, and
// the second writes the text with its terminator falling on the string's own. For "%d" and 42 the
// length is 2 and the size passed is 3. Nothing here checks the pattern against the arguments, so
// a std::string must be passed as c_str() and integers cast to the type the pattern names.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, pattern, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

std::string percent(double x) { return format("%.2f%%", 100 * x); }
// An impossible event prints as a bare 0, which sets it apart from a tiny chance that rounds to
// 0.000000.
std::string chance(double p) { return p > 0 ? format("%.6f", p) : std::string("0"); }

double outcome(const Figures& f, Outcome o) { return f.outcome[static_cast<std::size_t>(o)]; }

void write_symbols(std::ostream& out) {
    const SymbolWeights w12 = cell_weights(1), w3 = cell_weights(3);
    out << "Symbols in one cell (cells are drawn independently)\n";
    out << format("  %-10s %6s  %-18s %-18s\n", "symbol", "frames", "reels 1-2", "reel 3");
    for (reels::Symbol s : reels::all_symbols) {
        const auto i = static_cast<std::size_t>(s);
        out << format("  %-10s %6d  %2llu/29 = %-9.6f %2llu/30 = %-9.6f\n", std::string(reels::symbol_name(s)).c_str(),
                      reels::weight(s), static_cast<unsigned long long>(w12[i]), static_cast<double>(w12[i]) / 29,
                      static_cast<unsigned long long>(w3[i]), static_cast<double>(w3[i]) / 30);
    }
    out << '\n';
}

void write_line(std::ostream& out, const ExactReport& report) {
    const LineFormula& f = report.formula;
    out << "One payline (each line takes one cell of each reel, so all five lines are alike)\n";
    out << format("  %-30s %-26s %-14s %s\n", "rule", "chance per line", "levels 1-10", "level L >= 11");
    for (std::size_t r = 1; r < reels::line_rule_count; ++r) {
        const auto rule = static_cast<LineRule>(r);
        const Weight w = report.line.weight[r];
        // Ordinary rules pay a fixed amount at levels 1 to 10 and a rate times the level from 11
        // on. The jackpot and the wheel bonus do not fit that pattern, so they get their own
        // wording in both columns.
        const std::string pays = rule == LineRule::ZEL ? format("%lld", static_cast<long long>(reels::jackpot_amount(report.jackpot)))
                                 : rule == LineRule::bonus ? std::string("wheel bonus")
                                                           : format("%lld", static_cast<long long>(reels::rule_pays[r].fixed));
        const std::string per_level = rule == LineRule::ZEL ? std::string("the same")
                                      : rule == LineRule::bonus ? std::string("wheel bonus")
                                                                : format("%lld x L", static_cast<long long>(reels::rule_pays[r].per_level));
        out << format("  %zu %-28s %5llu/%llu = %.4e %-14s %s\n", r, std::string(reels::line_rule_name(rule)).c_str(),
                      static_cast<unsigned long long>(w), static_cast<unsigned long long>(report.line.total),
                      static_cast<double>(w) / static_cast<double>(report.line.total), pays.c_str(), per_level.c_str());
    }
    out << "  Expected win of one line, in credits:\n";
    // f.a serves twice: the jackpot pays the same at every level, so its expected win is a part of
    // c and also the constant term from level 11 on.
    out << format("    levels 1-10:   c = %.4f (the jackpot's share %.4f)\n", f.c, f.a);
    out << format("    level L >= 11: a + b x L = %.4f + %.6f x L\n", f.a, f.b);
    out << "  Return of the line wins per credit bet (bet = lines x L; the same for 1 to 5 lines):\n";
    // One line at level L bets L credits, so at L = 1 the return is c itself and at L = 10 a tenth
    // of it.
    out << format("    levels 1-10:   c / L = %.4f / L   (L = 1: %s, L = 10: %s)\n", f.c, percent(f.c).c_str(),
                  percent(f.c / 10).c_str());
    out << format("    level L >= 11: b + a / L = %.6f + %.4f / L   (L = 11: %s, tends to %s)\n", f.b, f.a,
                  percent(f.b + f.a / 11).c_str(), percent(f.b).c_str());
    out << "    double payouts: twice these.\n\n";
}

void write_wheel(std::ostream& out, const ExactReport& report) {
    const RestingAngle& w = report.wheel;
    out << "Wheel bonus: where the wheel comes to rest\n";
    // The 366 is half of 132 + 600 frames. The lowest peak, 40, turns the wheel 14640 tenths,
    // printed as 1464.0 degrees, and the highest, 70, gives 2562.0.
    out << format("  One spin turns the wheel by 366 frames' worth of its peak speed (132 frames up, 600 down):\n"
                  "  36.6 x k degrees for a peak of k tenths per frame, k uniform on 40..70, so %.1f to %.1f degrees.\n",
                  wheel_turn_tenths(lowest_peak) / 10.0, wheel_turn_tenths(highest_peak) / 10.0);
    // The 31 and the 36.6 are literal text that matches peak_count and wheel_turn_tenths(1); they
    // must be edited by hand if the speeds or durations change.
    out << "  From one stored angle a bonus rests on only 31 angles 36.6 degrees apart: not uniform over the\n"
           "  segments. The stored angle carries over, so over many bonuses it walks on the circle in those\n";
    // The lattice step is the greatest common divisor of a full circle and the 31 turns, 6 tenths,
    // so there are 3600 / 6 = 600 points. A segment spans 225 tenths, so segment 0 holds points 0
    // to 37, which is 38 of them, and segment 1 holds the next 37. The chances are floating-point
    // sums of 1/600, so lround is needed: a plain cast could turn 38 into 37.
    out << format("  steps. From the stored 0 it stays on the multiples of %.1f degrees and settles to the uniform\n"
                  "  law on those %d points: a segment holds %d or %d of them (chances %.4f and %.4f).\n",
                  w.lattice_tenths / 10.0, tenths_per_turn / w.lattice_tenths,
                  static_cast<int>(std::lround(w.stationary[0] * tenths_per_turn / w.lattice_tenths)),
                  static_cast<int>(std::lround(w.stationary[1] * tenths_per_turn / w.lattice_tenths)), w.stationary[0],
                  w.stationary[1]);
    out << "  How much the stored angle still matters, over every start it can take:\n";
    out << "    bonuses   segment distance   expected plain value\n";
    for (const AfterBonuses& a : w.after)
        out << format("    %-9d %-18.4f %.2f to %.2f\n", a.bonuses, a.distance, a.plain_low, a.plain_high);
    out << format("  Awards in a row stay correlated through the stored angle: a long run's variance is %.3f times\n"
                  "  that of independent awards.\n", w.correlation_time);
    out << format("  Long-run mean value: plain wheel %.4f, multiplier wheel %.5f x L. (Uniform over the circle,\n"
                  "  as uneven frame times would make it, gives %.4f.) The figures below take the long run.\n\n",
                  w.plain_mean, w.multiplier_mean, w.uniform_plain_mean);
}

void write_returns(std::ostream& out, const ExactReport& report, bool doubled) {
    out << "Return to player per credit bet, " << (doubled ? "double payouts" : "single payouts") << '\n';
    out << format("  %-6s %-11s %-50s %s\n", "level", "line wins", "wheel bonus, 1 to 5 lines", "total, 1 to 5 lines");
    for (int level : report_levels) {
        // Line wins return the same for any number of lines, so the one-line figures fill that
        // column.
        const Figures& one = figures_for(report, 1, level, doubled);
        std::string wheel, total;
        for (int lines = 1; lines <= reels::payline_count; ++lines) {
            const Figures& f = figures_for(report, lines, level, doubled);
            // Five cells of ten characters fill the 50-wide wheel column of the heading.
            wheel += format("%-10s", percent(f.rtp_wheel).c_str());
            total += format("%-10s", percent(f.rtp_total).c_str());
        }
        out << format("  %-6d %-11s %s %s\n", level, percent(one.rtp_lines).c_str(), wheel.c_str(), total.c_str());
    }
    out << '\n';
}

void write_chances(std::ostream& out, const ExactReport& report, bool doubled) {
    out << "Chances per spin, " << (doubled ? "double payouts" : "single payouts")
        << " (levels 1-10 share one set; from 11 on they move only where a total crosses a class floor)\n";
    // The two jackpot columns are different figures: before the bar the chance of a jackpot line,
    // after it that of the outcome class.
    out << format("  %-6s %-5s %-9s %-9s %-9s | %-9s %-9s %-9s %-9s\n", "level", "lines", "hit", "wheel", "jackpot", "jackpot",
                  "big", "plain", "none");
    out << format("  %-6s %-5s %-9s %-9s %-9s | %s\n", "", "", "", "bonus", "line", "size win ------ outcome class ------");
    for (int level : {1, 11, 200, 1000}) {
        for (int lines = 1; lines <= reels::payline_count; ++lines) {
            const Figures& f = figures_for(report, lines, level, doubled);
            // The level appears only on the first row of its group. The temporary from to_string
            // lives until the whole statement ends, so its pointer holds while format reads it.
            out << format("  %-6s %-5d %-9s %-9s %-9s | %-9s %-9s %-9s %-9s\n",
                          lines == 1 ? (level == 1 ? "1-10" : std::to_string(level).c_str()) : "", lines,
                          chance(f.hit_frequency).c_str(), chance(f.p_wheel).c_str(), chance(f.p_jackpot_line).c_str(),
                          chance(outcome(f, Outcome::jackpot)).c_str(), chance(outcome(f, Outcome::big)).c_str(),
                          chance(outcome(f, Outcome::plain)).c_str(), chance(outcome(f, Outcome::none)).c_str());
        }
    }
    out << '\n';
}

} // namespace

void write_report_text(std::ostream& out, const ExactReport& report, double exact_seconds) {
    out << format("Fennigold reel mathematics, exact from the symbol weights (jackpot %.2f credits)\n\n", report.jackpot);
    write_symbols(out);
    write_line(out, report);
    write_wheel(out, report);
    for (bool doubled : {false, true}) write_returns(out, report, doubled);
    for (bool doubled : {false, true}) write_chances(out, report, doubled);
    out << "Hit: some played line pays or starts the wheel. The wheel bonus chance is its outcome class.\n";
    out << format("Computed in %.1f ms.\n", exact_seconds * 1000);
}

void write_checks_text(std::ostream& out, const Simulation& simulation, std::uint64_t seed, const std::vector<Check>& checks) {
    out << format("\nMonte Carlo: %llu spins on %d threads (seed %llu) in %.1f s, every spin evaluated for each play\n",
                  static_cast<unsigned long long>(simulation.spins), simulation.threads,
                  static_cast<unsigned long long>(seed), simulation.seconds);
    out << format("  %-5s %-5s %-6s %-16s %-14s %-14s %s\n", "lines", "level", "double", "figure", "exact", "simulated",
                  "diff / s.e.");
    double worst = 0;
    // A z of 3.4 counts in both. The plays are evaluated on the same spins, so their deviations
    // are related and several can pass a limit together.
    int beyond2 = 0, beyond3 = 0;
    for (const Check& c : checks) {
        const double z = c.z();
        // An infinite z makes this infinite too and prints as inf, where the JSON form writes
        // null.
        worst = std::max(worst, std::abs(z));
        beyond2 += std::abs(z) > 2 ? 1 : 0;
        beyond3 += std::abs(z) > 3 ? 1 : 0;
        out << format("  %-5d %-5d %-6s %-16s %-14.8g %-14.8g %+.2f\n", c.play.linesplayed, c.play.level,
                      c.play.doublepayouts ? "yes" : "no", c.figure.c_str(), c.exact, c.simulated, z);
    }
    out << format("  %zu figures; largest |diff| %.2f standard errors; %d beyond 2, %d beyond 3.\n", checks.size(), worst,
                  beyond2, beyond3);
}

} // namespace fg::math
