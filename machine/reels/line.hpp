// What one payline pays: the rule table, the amounts at a level, and the pure line evaluation.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "machine/reels/symbols.hpp"

namespace fg::reels {

using Credits = std::int64_t;

// The rules in the order they are tried; the value is the rule's number, none is 0.
enum class LineRule : std::uint8_t { none, DDs, DDs_ZEL, seven, cherries, bonus, bar3, bar2, bar1, ZEL };
inline constexpr int line_rule_count = 10;

// Below this level a rule pays its fixed amount, from it on its multiplier times the level.
inline constexpr int multiplier_level = 11;

// What each rule pays. ZEL pays the progressive jackpot and bonus pays nothing but marks the line.
struct RulePay {
    Credits fixed;     // levels 1 to 10
    Credits per_level; // level 11 and above: per_level x level
};
inline constexpr std::array<RulePay, line_rule_count> rule_pays{{
    {0, 0},        // none
    {10000, 1000}, // DDs DDs DDs
    {4000, 400},   // DDs and ZEL mixed
    {400, 40},     // seven seven seven
    {50, 5},       // cherries cherries cherries
    {0, 0},        // bonus on reel 3
    {200, 20},     // bar3 bar3 bar3
    {125, 12},     // bar2 bar2 bar2: 12, not 12.5, times the level
    {50, 5},       // bar1 bar1 bar1
    {0, 0},        // ZEL ZEL ZEL: the jackpot, see jackpot_amount
}};

// The first rule of the table that the symbols on reels 1, 2 and 3 match.
constexpr LineRule line_rule(Symbol s1, Symbol s2, Symbol s3) {
    auto all = [&](Symbol s) { return s1 == s && s2 == s && s3 == s; };
    auto top = [](Symbol s) { return s == Symbol::DDs || s == Symbol::ZEL; };
    auto any = [&](Symbol s) { return s1 == s || s2 == s || s3 == s; };
    if (all(Symbol::DDs)) return LineRule::DDs;
    if (top(s1) && top(s2) && top(s3) && any(Symbol::DDs) && any(Symbol::ZEL)) return LineRule::DDs_ZEL;
    if (all(Symbol::seven)) return LineRule::seven;
    if (all(Symbol::cherries)) return LineRule::cherries;
    if (s3 == Symbol::bonus) return LineRule::bonus;
    if (all(Symbol::bar3)) return LineRule::bar3;
    if (all(Symbol::bar2)) return LineRule::bar2;
    if (all(Symbol::bar1)) return LineRule::bar1;
    if (all(Symbol::ZEL)) return LineRule::ZEL;
    return LineRule::none;
}

namespace detail {
// line_rule for every triple, looked up on the spin's hot path.
inline constexpr std::array<LineRule, symbol_count * symbol_count * symbol_count> line_rules = [] {
    std::array<LineRule, symbol_count * symbol_count * symbol_count> table{};
    for (Symbol a : all_symbols)
        for (Symbol b : all_symbols)
            for (Symbol c : all_symbols)
                table[(static_cast<std::size_t>(a) * symbol_count + static_cast<std::size_t>(b)) * symbol_count +
                      static_cast<std::size_t>(c)] = line_rule(a, b, c);
    return table;
}();
} // namespace detail

constexpr LineRule fast_line_rule(Symbol s1, Symbol s2, Symbol s3) {
    return detail::line_rules[(static_cast<std::size_t>(s1) * symbol_count + static_cast<std::size_t>(s2)) *
                                  symbol_count +
                              static_cast<std::size_t>(s3)];
}

// The largest jackpot a line pays; far above any amount the clock can grow, and small enough that
// five lines doubled still fit in Credits.
inline constexpr double largest_jackpot = 1e15;

// The jackpot paid by a line: the progressive amount rounded to whole credits, a half up. An
// amount that is not a number or below 0 (a damaged record) pays nothing rather than a debt, and
// one beyond the largest is held there, where converting it would overflow.
inline Credits jackpot_amount(double progressive) {
    if (!(progressive > 0)) return 0;
    return static_cast<Credits>(std::floor(std::min(progressive, largest_jackpot) + 0.5));
}

// What a line that matched the rule pays at the level with the given progressive jackpot.
inline Credits rule_amount(LineRule rule, int level, double progressive) {
    if (rule == LineRule::ZEL) return jackpot_amount(progressive);
    const RulePay& pay = rule_pays[static_cast<std::size_t>(rule)];
    return level < multiplier_level ? pay.fixed : pay.per_level * level;
}

struct LineResult {
    Credits linewin = 0;
    int bonusmark = 0;    // 1 when reel 3 shows the bonus: the line starts the wheel
    bool jackpot = false; // ZEL ZEL ZEL: the caller records that the jackpot was won
    friend bool operator==(const LineResult&, const LineResult&) = default;
};

// One payline, pure: the caller writes linewins[line] and bonusmarks[line] and records the jackpot.
inline LineResult evaluateline(Symbol s1, Symbol s2, Symbol s3, int level, double progressive) {
    const LineRule rule = fast_line_rule(s1, s2, s3);
    LineResult result;
    if (rule == LineRule::none) return result;
    result.linewin = rule_amount(rule, level, progressive);
    result.bonusmark = rule == LineRule::bonus ? 1 : 0;
    result.jackpot = rule == LineRule::ZEL;
    return result;
}

std::string_view line_rule_name(LineRule rule);

} // namespace fg::reels
