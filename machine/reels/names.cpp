// The names the tools and logs print for rules and outcome classes.
#include "machine/reels/line.hpp"
#include "machine/reels/spin.hpp"

namespace fg::reels {

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view line_rule_name(LineRule rule) {
    switch (rule) {
    case LineRule::none: return "none";
    case LineRule::DDs: return "DDs DDs DDs";
    case LineRule::DDs_ZEL: return "DDs and ZEL";
    case LineRule::seven: return "seven seven seven";
    case LineRule::cherries: return "cherries cherries cherries";
    // Only reel 3 decides this rule, so the first two places read any.
    case LineRule::bonus: return "any any bonus";
    case LineRule::bar3: return "bar3 bar3 bar3";
    case LineRule::bar2: return "bar2 bar2 bar2";
    case LineRule::bar1: return "bar1 bar1 bar1";
    case LineRule::ZEL: return "ZEL ZEL ZEL";
    }
    // Reached only by a value outside the enumerators; with no default above, a compiler can warn
    // when a new rule lacks its case.
    return "?";
}

std::string_view outcome_name(Outcome outcome) {
    switch (outcome) {
    case Outcome::wheel: return "wheel";
    case Outcome::jackpot: return "jackpot";
    case Outcome::big: return "big";
    case Outcome::plain: return "plain";
    case Outcome::none: return "none";
    }
    return "?";
}

} // namespace fg::reels
