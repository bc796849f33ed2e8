/*
 * Reads the dialog's response by searching from its end, so earlier separators are ignored.
 */
#include "online/sharing/post_address.hpp"

#include <algorithm>
#include <cctype>

namespace fg {

namespace {

// Ids go into an address as they are, so they may hold only letters and digits.
bool plain_id(const std::string& id)
{
    // isalnum needs a value in unsigned char's range; a negative char would be undefined
    // behaviour.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); });
}

} // namespace

bool feed_dialog_cancelled(const std::string& response)
{
    return response.empty() || response == "fbconnect://success";
}

std::optional<std::string> post_address(const std::string& web_base, const std::string& response)
{
    const auto equals = response.rfind('=');
    const auto underscore = response.rfind('_');
    // "a=12_34" has its marks at 1 and 4, giving user "12" and post "34"; a last underscore before
    // the last "=" gives nothing.
    if (equals == std::string::npos || underscore == std::string::npos || underscore < equals)
        return std::nullopt;
    const std::string user = response.substr(equals + 1, underscore - equals - 1);
    const std::string post = response.substr(underscore + 1);
    if (!plain_id(user) || !plain_id(post))
        return std::nullopt;
    return web_base + user + "/posts/" + post;
}

} // namespace fg
