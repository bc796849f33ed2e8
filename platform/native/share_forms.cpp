#include "platform/native/share_forms.hpp"

#include "platform/services/desktop/standin_look.hpp"
#include "platform/services/parse/url_escape.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_share.hpp"
#endif

#include <SDL.h>

namespace fg {

namespace {

// Joins the string entries and skips the others, so ["a", 5, "b"] gives "a, b". A missing, empty
// or non-array "to", or one without usable strings, gives "(none)".
std::string recipients(const nlohmann::json& options)
{
    const auto to = options.find("to");
    if (to == options.end() || !to->is_array() || to->empty())
        return "(none)";
    std::string text;
    for (const auto& address : *to)
        if (address.is_string())
            text += (text.empty() ? "" : ", ") + address.get<std::string>();
    return text.empty() ? "(none)" : text;
}

// A missing key or a value that is not a string reads as empty text, so callers need no checks of
// their own.
std::string text_of(const nlohmann::json& options, const char* key)
{
    const auto value = options.find(key);
    return value != options.end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

DesktopShareForms::DesktopShareForms(Stage& stage, TextMeasure& measure, OutwardLog& log, StandinSettings settings,
                                     double content_width, double content_height, bool windowed)
    : m_stage(stage), m_measure(measure), m_log(log), m_settings(std::move(settings)), m_width(content_width),
      m_height(content_height), m_windowed(windowed)
{
}

// The card's buttons hold `this`, so the card must leave the stage before the object goes.
DesktopShareForms::~DesktopShareForms() { close(); }

void DesktopShareForms::open(std::shared_ptr<Group> view)
{
    // Also clears m_social_open, which is why show_social() sets the flag only after this call.
    close();
    m_view = std::move(view);
    m_stage.natives().insert(m_view);
}

// Works with no form open. The social listener is neither called nor cleared, so a share form
// replaced by another form reports no result.
void DesktopShareForms::close()
{
    if (m_view)
        m_view->remove_self();
    m_view.reset();
    m_social_open = false;
}

std::shared_ptr<Group> DesktopShareForms::build_form(const std::string& prefix, const std::string& title,
                                                     const std::vector<std::string>& header,
                                                     const std::string& body, std::function<void(bool sent)> on_done)
{
    // The card takes a share of the screen up to a fixed limit: a 480 by 320 screen gives 384 by
    // 260, where the height has hit its limit.
    const double card_w = std::min(m_width * 0.8, 440.0), card_h = std::min(m_height * 0.84, 260.0);
    auto card = standin::make_card(m_measure, m_width, m_height, card_w, card_h, title, Color{0, 0, 0, 0.55});
    card.view->id = prefix + "panel";
    const double left = card.left() + 18;
    double y = card.top() + 46;
    for (const auto& line : header) {
        auto text = standin::add_label(*card.view, m_measure, line, 11, standin::pale_gold, left, y);
        text->anchor_x = 0;
        y += 16;
    }
    const FontSpec body_font{"MyriadPro-Semibold", 10};
    y += 4;
    // The 36 is the left inset of 18 taken on both sides.
    for (const auto& line : standin::wrap(m_measure, body, body_font, card_w - 36, 7)) {
        auto text = standin::add_label(*card.view, m_measure, line, body_font.size, standin::cream, left, y);
        text->anchor_x = 0;
        y += 14;
    }
    const double button_y = card.bottom() - 24;
    // Each button keeps its own copy of on_done. The ids join prefix and action, as in
    // "mailcancel" and "mailsend", so the forms' buttons can be told apart.
    standin::add_button(*card.view, m_measure, prefix + "cancel", "Cancel", card.cx - 60, button_y, 90, 26,
                        [on_done] { on_done(false); });
    standin::add_button(*card.view, m_measure, prefix + "send", "Send", card.cx + 60, button_y, 90, 26,
                        [on_done] { on_done(true); });
    return card.view;
}

// A windowed run hands the forms to the desktop: its mail program, its text messages,
// Twitter's web page for a new tweet. A headless one shows the stand-in panel.
bool DesktopShareForms::open_on_desktop(const std::string& address)
{
    if (!m_windowed)
        return false;
    if (SDL_OpenURL(address.c_str()) != 0)
        m_log.console("share: could not open the desktop's form: " + std::string(SDL_GetError()));
    return true;
}

void DesktopShareForms::show_mail(const nlohmann::json& options)
{
    // Recorded before the windowed and headless paths part, so the log shows the request in both.
    m_log.record("popup", {{"type", "mail"}, {"options", options}});
    const bool html = options.value("isBodyHtml", false);
    const std::string body = text_of(options, "body");
    // An address carries no HTML: the mail program gets the body's text.
    if (open_on_desktop("mailto:?subject=" + url_escape(text_of(options, "subject")) +
                        "&body=" + url_escape(html ? standin::html_text(body) : body)))
        return;
    // The form only collects what the player sends; nobody hears whether it went.
    open(build_form("mail", "New Message", {"To: " + recipients(options), "Subject: " + text_of(options, "subject")},
                    html ? standin::html_text(body) : body, [this](bool) { close(); }));
}

void DesktopShareForms::show_sms(const nlohmann::json& options)
{
    m_log.record("popup", {{"type", "sms"}, {"options", options}});
    if (open_on_desktop("sms:?body=" + url_escape(text_of(options, "body"))))
        return;
    open(build_form("sms", "New Text Message", {"To: " + recipients(options)}, text_of(options, "body"),
                    [this](bool) { close(); }));
}

bool DesktopShareForms::social_available(const std::string& service) const
{
    return service == "twitter" && !m_settings.fails("twitter");
}

void DesktopShareForms::show_social(const nlohmann::json& options, SocialListener listener)
{
    m_log.record("popup", {{"type", "social"}, {"options", options}});
    const std::string service = text_of(options, "service");
    // An unavailable service ends here with a console line, and the listener is not called.
    if (!social_available(service)) {
        m_log.console("social: no share dialog for \"" + service + "\"");
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser's own share comes first; when it answers false, the tweet page below is tried.
    if (m_windowed && share_in_browser(text_of(options, "message"), text_of(options, "url")))
        return;
#endif
    // The web page reports nothing back, so the listener hears no result.
    if (open_on_desktop("https://twitter.com/intent/tweet?text=" + url_escape(text_of(options, "message")) +
                        "&url=" + url_escape(text_of(options, "url"))))
        return;
    m_social_listener = std::move(listener);
    // The stand-in attaches no picture, so its form names none.
    open(build_form("social", "Share on Twitter", {"Link: " + text_of(options, "url")}, text_of(options, "message"),
                    [this](bool sent) { finish_social(sent ? "sent" : "cancelled"); }));
    // Must follow open(), whose close() resets the flag; set earlier, it would be lost and
    // receive_social() would leave the card standing.
    m_social_open = true;
}

void DesktopShareForms::finish_social(const std::string& action)
{
    receive_social({{"name", "popup"}, {"type", "social"}, {"action", action}, {"limitReached", false}});
}

void DesktopShareForms::receive_social(const nlohmann::json& event)
{
    // A mail or text form that is open now stays, since the flag is set for the social form alone.
    if (m_social_open)
        close();
    // Copied: the listener may open the next dialog and replace itself.
    auto listener = m_social_listener;
    if (listener)
        listener(event);
}

void DesktopShareForms::open_url(const std::string& url)
{
    m_log.record("url", {{"url", url}});
    // A headless run stops at the first test, so the address is logged and not opened.
    if (m_windowed && SDL_OpenURL(url.c_str()) != 0)
        m_log.console(std::string("url: could not open ") + url + ": " + SDL_GetError());
}

} // namespace fg
