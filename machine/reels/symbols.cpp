/*
 * Maps the eight symbols to static strings spelled like their enumerators; a value outside them
 * gives a question mark.
 */
#include "machine/reels/symbols.hpp"

namespace fg::reels {

std::string_view symbol_name(Symbol symbol) {
    switch (symbol) {
    case Symbol::DDs: return "DDs";
    case Symbol::ZEL: return "ZEL";
    case Symbol::seven: return "seven";
    case Symbol::cherries: return "cherries";
    case Symbol::bar3: return "bar3";
    case Symbol::bar2: return "bar2";
    case Symbol::bar1: return "bar1";
    case Symbol::bonus: return "bonus";
    }
    return "?";
}

} // namespace fg::reels
