/*
 * Plays a log-in and a wall post as small panels on the stage and turns each button press into the
 * event the service would send. Both requests are logged, build a card and hand it to open(),
 * which keeps one panel at a time. A button goes through answer_login() or answer_dialog() into
 * receive(), where the panel closes and the listener is told. A log-in set to fail skips the panel
 * and answers later by the same path. Dialog answers go to the listener given to login(), as
 * show_dialog() takes none.
 */
#include "platform/services/desktop/desktop_facebook.hpp"

#include "platform/services/desktop/standin_look.hpp"

namespace fg {

namespace {

nlohmann::json event(const std::string& type, bool error, bool complete)
{
    return {{"name", "fbconnect"}, {"type", type}, {"isError", error}, {"didComplete", complete}};
}

std::string field(const nlohmann::json& fields, const char* key)
{
    // find() gives end() for a missing key and for JSON that is not an object, so such a field
    // reads as empty text.
    const auto value = fields.find(key);
    return value != fields.end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

DesktopFacebook::DesktopFacebook(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log,
                                 StandinSettings settings, double content_width, double content_height)
    : m_stage(stage), m_measure(measure), m_log(log), m_settings(std::move(settings)), m_width(content_width),
      m_height(content_height), m_later(loop.queue())
{
}

// The buttons' callbacks hold a plain pointer to this object, so the panel must leave the stage
// along with it.
DesktopFacebook::~DesktopFacebook() { close(); }

void DesktopFacebook::open(Panel panel, std::shared_ptr<Group> view)
{
    // The old panel goes first; once m_view is overwritten nothing here could take it off the
    // stage.
    close();
    m_panel = panel;
    m_view = std::move(view);
    m_stage.natives().insert(m_view);
}

void DesktopFacebook::close()
{
    if (m_view)
        m_view->remove_self();
    m_view.reset();
    m_panel = Panel::none;
}

void DesktopFacebook::login(const std::string& app_id, const std::vector<std::string>& permissions,
                            Listener listener)
{
    m_log.record("facebook", {{"op", "login"}, {"appId", app_id}, {"permissions", permissions}});
    m_listener = std::move(listener);
    if (m_settings.fails("facebook")) {
        m_later.post([this] { answer_login("loginFailed", true); });
        return;
    }
    auto card = standin::make_card(m_measure, m_width, m_height, 300, 170, "Facebook", Color{0, 0, 0, 0.55});
    card.view->id = "fbloginpanel";
    standin::add_label(*card.view, m_measure, "Log in as Desktop Player?", 13, standin::cream, card.cx,
                       card.cy - 22);
    std::string asked;
    // Two permissions "email" and "likes" read "email, likes"; an empty list reads "your profile"
    // below.
    for (const auto& permission : permissions)
        asked += (asked.empty() ? "" : ", ") + permission;
    standin::add_label(*card.view, m_measure, "Fennigold asks for: " + (asked.empty() ? "your profile" : asked), 10,
                       standin::pale_gold, card.cx, card.cy + 2);
    standin::add_button(*card.view, m_measure, "fblogincancel", "Cancel", card.cx - 62, card.bottom() - 26, 100, 26,
                        [this] { answer_login("loginCancelled", false); });
    standin::add_button(*card.view, m_measure, "fbloginok", "Log In", card.cx + 62, card.bottom() - 26, 100, 26,
                        [this] { answer_login("login", false); });
    open(Panel::login, card.view);
}

void DesktopFacebook::show_dialog(const std::string& kind, const nlohmann::json& fields)
{
    m_log.record("facebook", {{"op", "dialog"}, {"dialog", kind}, {"fields", fields}});
    // A content width of 480 gives a card 384 wide; from 550 upwards it stays at 440.
    auto card = standin::make_card(m_measure, m_width, m_height, std::min(m_width * 0.8, 440.0), 230,
                                   "Facebook \xE2\x80\x93 Post to your wall", Color{0, 0, 0, 0.55});
    card.view->id = "fbdialog";
    const double left = card.left() + 18;
    double y = card.top() + 48;
    auto name = standin::add_label(*card.view, m_measure, field(fields, "name"), 13, standin::pale_gold, left, y,
                                   "MyriadPro-Black");
    name->anchor_x = 0;
    y += 20;
    const FontSpec body{"MyriadPro-Semibold", 10};
    // The text width leaves 18 on each side. Two wrapped lines sit 68 and 82 below the card's top,
    // and the link follows at 100.
    for (const auto& line : standin::wrap(m_measure, field(fields, "description"), body, card.width - 36, 4)) {
        auto text = standin::add_label(*card.view, m_measure, line, body.size, standin::cream, left, y);
        text->anchor_x = 0;
        y += 14;
    }
    auto link = standin::add_label(*card.view, m_measure, field(fields, "link"), 9, standin::magenta, left, y + 4);
    link->anchor_x = 0;
    standin::add_button(*card.view, m_measure, "fbcancel", "Cancel", card.cx - 62, card.bottom() - 26, 100, 26,
                        [this] { answer_dialog(false); });
    standin::add_button(*card.view, m_measure, "fbpost", "Post", card.cx + 62, card.bottom() - 26, 100, 26,
                        [this] { answer_dialog(true); });
    open(Panel::dialog, card.view);
}

void DesktopFacebook::answer_login(const std::string& phase, bool error)
{
    // Only the phase "login" counts as complete; a cancelled log-in is neither complete nor an
    // error.
    auto answer = event("session", error, phase == "login");
    answer["phase"] = phase;
    receive(answer);
}

void DesktopFacebook::answer_dialog(bool posted)
{
    auto answer = event("dialog", false, posted);
    // The counter moves on for a post only: the first id ends in _1 and the next in _2, however
    // many dialogs are cancelled between them.
    answer["response"] = posted ? "fbconnect://success?post_id=" + std::string(user_id) + "_" +
                                      std::to_string(m_next_post++)
                                : "fbconnect://success";
    receive(answer);
}

void DesktopFacebook::receive(const nlohmann::json& event)
{
    const std::string type = event.value("type", "");
    // Closing comes before the listener's call, so a panel the listener opens in answer stays up.
    // An event of the other type leaves the open panel alone.
    if ((type == "session" && m_panel == Panel::login) || (type == "dialog" && m_panel == Panel::dialog))
        close();
    auto listener = m_listener; // the listener may log in again and replace itself
    if (listener)
        listener(event);
}

} // namespace fg
