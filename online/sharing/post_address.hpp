// The web address of a published feed post, from the feed dialog's response: the user id
// stands between the last "=" and the last "_", the post id after the last "_".
#pragma once
#include <optional>
#include <string>

namespace fg {

// Whether the dialog's response says that nothing was posted.
bool feed_dialog_cancelled(const std::string& response);
// `web_base` + user id + "/posts/" + post id; nothing when the response holds no such
// pair of ids.
std::optional<std::string> post_address(const std::string& web_base, const std::string& response);

} // namespace fg
