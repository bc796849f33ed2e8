// How deeply a JSON text nests, found without parsing it, so that outside input nested
// deep enough to exhaust the stack of a recursive reader or writer is refused first.
#pragma once
#include <string_view>

namespace fg {

// A limit far above anything the game reads or writes.
inline constexpr int json_nesting_limit = 64;

// True when the arrays and objects of `text` nest deeper than `limit` (strings skipped).
bool nests_deeper_than(std::string_view text, int limit = json_nesting_limit);

} // namespace fg
