/*
 * Offers a text and a link to the browser's share sheet.
 */
#include "platform/web/web_share.hpp"

#include <emscripten/emscripten.h>

namespace fg {

namespace {

// The share finishes later, so 1 means only that it was requested; a refusal or cancellation after
// that is just logged.
EM_JS(int, share_sheet, (const char* text, const char* url), {
    if (!navigator.share)
        return 0;
    const data = {text: UTF8ToString(text), url: UTF8ToString(url)};
    if (navigator.canShare && !navigator.canShare(data))
        return 0;
    navigator.share(data).catch((e) => console.log('share: ' + e.message));
    return 1;
});

} // namespace

bool share_in_browser(const std::string& text, const std::string& url)
{
    return share_sheet(text.c_str(), url.c_str()) != 0;
}

} // namespace fg
