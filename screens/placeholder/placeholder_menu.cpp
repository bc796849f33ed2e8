/*
 * Fills two scenes: a menu on a backdrop, and a panel shown over it as an overlay. Creating the
 * menu places its pictures, texts and two buttons and keeps the emblem in a member, because the
 * frame callback added when the menu is shown turns it later. Show and hide share that callback's
 * handle, so the emblem stops turning as soon as a hide begins. The first button reaches the panel
 * only by the name "placeholderpanel", and the panel's close button takes it away again through
 * the scene manager.
 */
#include "screens/placeholder/placeholder_menu.hpp"

#include "app/stores/comma_value.hpp"
#include "platform/display/image.hpp"
#include "platform/widgets/button.hpp"

namespace fg {

namespace {

// The label's font follows the width of the content area, as the button's own width does, so the
// two shrink together. The button comes back without a handler; the caller sets on_release.
std::shared_ptr<Button> picture_button(Game& game, Group& view, const std::string& id, const std::string& label,
                                       double x, double y)
{
    Button::Look look;
    look.picture = "images/demo_button.png";
    look.pressed_picture = "images/demo_button_pressed.png";
    look.label = label;
    look.font = {"MyriadPro-Black", 0.032 * game._W};
    auto button = view.insert(std::make_shared<Button>(game.engine.text_measure(), 0.28 * game._W, 0.15 * game._H, look));
    button->id = id;
    button->x = x;
    button->y = y;
    return button;
}

} // namespace

void PlaceholderMenu::create(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    auto backdrop = view.insert(std::make_shared<Image>("images/demo_backdrop.png", W, H));
    backdrop->x = W / 2;
    backdrop->y = H / 2;
    m_emblem = view.insert(std::make_shared<Image>("images/demo_star.png", 0.4 * H, 0.4 * H));
    m_emblem->id = "logo";
    m_emblem->x = 0.7 * W;
    m_emblem->y = 0.45 * H;
    auto title = view.insert(std::make_shared<Text>(m_game.engine.text_measure(), "Fennigold",
                                                    FontSpec{"Marketing Script", 0.09 * W},
                                                    Fill{Color::rgb(255, 236, 160), Color::rgb(235, 150, 40)}));
    title->x = 0.3 * W;
    title->y = 0.2 * H;
    // The amount is read once, while the view is built; nothing in this scene rewrites the text
    // afterwards.
    auto credits = view.insert(std::make_shared<Text>(
        m_game.engine.text_measure(), "$ " + comma_value(m_game.stores.playerscores.totalcredits),
        FontSpec{"MyriadPro-Black", 0.045 * W}));
    credits->id = "credits";
    credits->x = 0.3 * W;
    credits->y = 0.36 * H;

    auto open = picture_button(m_game, view, "openpanel", "Open Panel", 0.3 * W, 0.56 * H);
    open->on_release = [this] {
        m_game.engine.audio().play("sounds/demo_chime.mp3");
        m_game.engine.scenes().show_overlay("placeholderpanel");
    };
    auto alert = picture_button(m_game, view, "showalert", "Alert", 0.3 * W, 0.76 * H);
    alert->on_release = [this] {
        m_game.engine.alerts().show({"Fennigold", "The engine works end to end.", {"OK"}}, nullptr);
    };
}

void PlaceholderMenu::show(Phase phase)
{
    // Acting on one phase only gives one callback for each show, which the single handle can
    // remove.
    if (phase != Phase::did)
        return;
    // The callback uses m_emblem, so create must have run before. The turn is one step per frame,
    // so its speed follows the frame rate.
    m_turning = m_game.engine.loop().frame_callbacks().add([this] { m_emblem->rotation += 1; });
}

void PlaceholderMenu::hide(Phase phase)
{
    if (phase == Phase::will)
        m_turning.remove();
}

void PlaceholderPanel::create(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    auto panel = view.insert(std::make_shared<Image>("images/demo_panel.png", 0.7 * W, 0.75 * H));
    panel->x = W / 2;
    panel->y = H / 2;
    // Returning true keeps touches on the panel from reaching the menu beneath.
    panel->on_touch = [](const TouchEvent&) { return true; };
    auto words = view.insert(std::make_shared<Text>(m_game.engine.text_measure(), "An overlay, zoomed in",
                                                    FontSpec{"MyriadPro-Semibold", 0.04 * W}));
    words->x = W / 2;
    words->y = H / 2;
    Button::Look look;
    look.picture = "images/close.png";
    look.pressed_picture = "images/close_press.png";
    auto close = view.insert(std::make_shared<Button>(m_game.engine.text_measure(), 40 * W / 535, 40 * W / 535, look));
    close->id = "close";
    // Half the panel's size leads from the centre to its top right corner, and 0.03 * W leads back
    // inwards on both axes. With W = 535 and H = 288 the button's position is about (438.7, 52.1).
    close->x = W / 2 + 0.35 * W - 0.03 * W;
    close->y = H / 2 - 0.375 * H + 0.03 * W;
    close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

} // namespace fg
