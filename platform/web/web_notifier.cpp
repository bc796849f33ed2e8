// The desktop notifier in the browser: the Notifications API, when the player allowed it
// (the page asks at the first touch; see page.js). The text is handed over as data.
#include "platform/services/desktop/desktop_notifier.hpp"

#include <emscripten/emscripten.h>

namespace fg {

namespace {

EM_JS(int, notifications_usable, (), {
    return typeof Notification !== 'undefined' && Notification.permission !== 'denied' ? 1 : 0;
});

EM_JS(void, show_notification, (const char* title, const char* text), {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted')
        return;
    try {
        new Notification(UTF8ToString(title), {body: UTF8ToString(text)});
    } catch (e) {
        console.log('notification: ' + e.message);
    }
});

} // namespace

DesktopNotifier::DesktopNotifier()
{
    if (notifications_usable())
        m_program = "Notification";
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::show(const std::string& title, const std::string& text)
{
    show_notification(title.c_str(), text.c_str());
}

} // namespace fg
