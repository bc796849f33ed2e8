/*
 * Turns the computed report and the simulation's checks into JSON trees, adding little arithmetic
 * beyond ratios and a largest deviation. The entries for plays and for checks begin with the same
 * three keys, so a reader can match one to the other. Most arrays grow by push_back on a missing
 * key, which nlohmann::json turns from null into an array. Its objects are sorted by key, so the
 * order of assignments here does not show in the output.
 */
#include "tools/math/report_json.hpp"

#include <cmath>

namespace fg::math {
namespace {

using reels::LineRule;

nlohmann::json play_json(const Play& play) {
    return {{"lines", play.linesplayed}, {"level", play.level}, {"double", play.doublepayouts}};
}

nlohmann::json figures_json(const Play& play, const Figures& f) {
    nlohmann::json json = play_json(play);
    json["rtp_lines"] = f.rtp_lines;
    json["rtp_wheel"] = f.rtp_wheel;
    json["rtp_total"] = f.rtp_total;
    json["hit_frequency"] = f.hit_frequency;
    json["p_wheel"] = f.p_wheel;
    json["p_jackpot_line"] = f.p_jackpot_line;
    nlohmann::json outcomes;
    // The outcome values run from 0 and index the array directly; their names become the keys, so
    // they must be distinct.
    for (int o = 0; o < reels::outcome_count; ++o)
        outcomes[std::string(reels::outcome_name(static_cast<reels::Outcome>(o)))] = f.outcome[static_cast<std::size_t>(o)];
    json["outcomes"] = outcomes;
    return json;
}

} // namespace

nlohmann::json report_json(const ExactReport& report, double exact_seconds) {
    nlohmann::json json;
    json["jackpot"] = report.jackpot;
    json["exact_seconds"] = exact_seconds;

    const SymbolWeights w12 = cell_weights(1), w3 = cell_weights(3);
    // The chances below are right only while these equal the sums of the two weight tables; the
    // text report divides by the same 29 and 30.
    const double t12 = 29, t3 = 30;
    for (reels::Symbol s : reels::all_symbols) {
        const auto i = static_cast<std::size_t>(s);
        json["symbols"].push_back({{"symbol", reels::symbol_name(s)}, {"frames", reels::weight(s)},
                                   {"reels_1_2", static_cast<double>(w12[i]) / t12},
                                   {"reel_3", static_cast<double>(w3[i]) / t3}});
    }

    nlohmann::json line;
    for (std::size_t r = 1; r < reels::line_rule_count; ++r) {
        const auto rule = static_cast<LineRule>(r);
        // The jackpot rule has 0 per level because its amount does not grow with the level, not
        // because it stops paying from level 11.
        line["rules"].push_back({{"rule", r},
                                 {"symbols", reels::line_rule_name(rule)},
                                 {"weight", report.line.weight[r]},
                                 {"of", report.line.total},
                                 {"chance", static_cast<double>(report.line.weight[r]) / static_cast<double>(report.line.total)},
                                 {"pays_levels_1_10", rule == LineRule::ZEL ? reels::jackpot_amount(report.jackpot) : reels::rule_pays[r].fixed},
                                 {"pays_per_level_from_11", rule == LineRule::ZEL ? 0 : reels::rule_pays[r].per_level}});
    }
    line["expected_win_levels_1_10"] = report.formula.c;
    line["expected_win_from_level_11"] = {{"formula", "a + b * level"}, {"a", report.formula.a}, {"b", report.formula.b}};
    // The return is the expected win over the bet of one line, which is the level: (a + b * level)
    // / level = b + a / level.
    line["rtp_levels_1_10"] = {{"formula", "c / level"}, {"c", report.formula.c}};
    line["rtp_from_level_11"] = {{"formula", "b + a / level"}, {"a", report.formula.a}, {"b", report.formula.b}};
    line["double_payouts"] = "every return doubles";
    json["line"] = line;

    const RestingAngle& wheel = report.wheel;
    json["wheel"] = {
        {"turn_degrees", "36.6 x peak in tenths of a degree per frame, peak 40 to 70"},
        {"lattice_degrees", wheel.lattice_tenths / 10.0},
        {"segment_chances", wheel.stationary},
        {"plain_mean", wheel.plain_mean},
        {"multiplier_mean_per_level", wheel.multiplier_mean},
        {"uniform_circle_plain_mean", wheel.uniform_plain_mean},
        {"award_correlation_time", wheel.correlation_time},
    };
    for (const AfterBonuses& after : wheel.after)
        json["wheel"]["after_bonuses"].push_back({{"bonuses", after.bonuses},
                                                  {"segment_distance", after.distance},
                                                  {"plain_mean_range", {after.plain_low, after.plain_high}}});

    // Plays and figures are parallel lists: figures[i] belongs to plays[i].
    for (std::size_t i = 0; i < report.plays.size(); ++i)
        json["plays"].push_back(figures_json(report.plays[i], report.figures[i]));
    return json;
}

nlohmann::json simulation_json(const Simulation& simulation, std::uint64_t seed, const std::vector<Check>& checks) {
    // The checks start as an explicit empty array, so a run without any still gives [] and not a
    // missing key.
    nlohmann::json json = {{"spins", simulation.spins},
                           {"seed", seed},
                           {"threads", simulation.threads},
                           {"seconds", simulation.seconds},
                           {"checks", nlohmann::json::array()}};
    double worst = 0;
    for (const Check& check : checks) {
        nlohmann::json entry = play_json(check.play);
        entry["figure"] = check.figure;
        entry["exact"] = check.exact;
        entry["simulated"] = check.simulated;
        entry["standard_error"] = check.standard_error;
        const double z = check.z();
        // JSON has no infinity or NaN, so such a z is written as null. An infinite one also makes
        // the maximum null, while a NaN is passed over, since std::max keeps its first argument
        // when the comparison is false.
        entry["z"] = std::isfinite(z) ? nlohmann::json(z) : nlohmann::json(nullptr);
        worst = std::max(worst, std::abs(z));
        json["checks"].push_back(entry);
    }
    json["max_abs_z"] = std::isfinite(worst) ? nlohmann::json(worst) : nlohmann::json(nullptr);
    return json;
}

} // namespace fg::math
