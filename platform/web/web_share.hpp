// The browser's share sheet (the Web Share API), where the browser has one.
#pragma once
#include <string>

namespace fg {

// Opens the share sheet with `text` and `url` and answers true; false when the browser
// has none, so that the caller opens the link instead.
bool share_in_browser(const std::string& text, const std::string& url);

} // namespace fg
