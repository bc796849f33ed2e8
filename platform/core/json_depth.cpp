/*
 * Counts open brackets in one pass without recursion, so its own stack use stays constant.
 */
#include "platform/core/json_depth.hpp"

namespace fg {

bool nests_deeper_than(std::string_view text, int limit)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            // An escaped quote must not end the string, or brackets after it would count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{') {
            // With limit 2, "[[" passes and "[[[" returns true.
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return false;
}

} // namespace fg
