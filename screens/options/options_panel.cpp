/*
 * Lays out the options panel and returns pointers to its controls, leaving what the buttons and
 * switches do to the caller. Small helpers make the texts, pill buttons and checkboxes, each
 * inserted into a given parent and placed by fractions of the screen size. The controls for a
 * logged-in and a logged-out user are both built, in the same area, so the caller must show one
 * set at a time. The information panel is added last, hidden, so that it lies over everything else
 * once shown.
 */
#include "screens/options/options_panel.hpp"

#include "app/ui/close_button.hpp"
#include "app/ui/picture_button.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"

#include <algorithm>

namespace fg {

namespace {

const Color plum = Color::rgb(46, 16, 66);
const Color lavender = Color::rgb(216, 196, 242);

// `x` is the text's centre by default; with `anchor_x` 0 it is the left edge, which is how the
// setting names line up in a column.
std::shared_ptr<Text> text(Game& game, Group& parent, const std::string& words, double size, double x, double y,
                           const std::string& id = "", Fill fill = Color{1, 1, 1, 1}, double anchor_x = 0.5)
{
    auto t = parent.insert(std::make_shared<Text>(game.engine.text_measure(), words, FontSpec{"MyriadPro-Semibold", size}, fill));
    t->x = x;
    t->y = y;
    t->id = id;
    t->anchor_x = anchor_x;
    return t;
}

// A corner radius of half the height rounds the ends into half circles. With equal width and
// height, as for the "i" button, the shape is a full circle.
std::shared_ptr<Button> pill(Game& game, Group& parent, const std::string& id, const std::string& label, double w,
                             double h, double x, double y, Fill fill)
{
    Button::Look look;
    look.fill = fill;
    look.pressed_fill = Fill{Color::rgb(255, 120, 200), Color::rgb(200, 40, 140)};
    look.stroke = Color::rgb(255, 226, 138);
    look.stroke_width = 1;
    look.corner_radius = h / 2;
    look.label = label;
    look.font = {"MyriadPro-Black", h * 0.5};
    auto button = parent.insert(std::make_shared<Button>(game.engine.text_measure(), w, h, look));
    button->id = id;
    button->x = x;
    button->y = y;
    return button;
}

// The sheet is a local static: made on the first call, shared by every checkbox after that and
// kept until the program ends. `on` is only the starting state.
std::shared_ptr<Checkbox> checkbox(Game& game, Group& parent, const std::string& id, double x, double y, bool on)
{
    // "checked2" at (2, 2) and "unchecked2" at (76, 2), 72 pixels square.
    static const auto sheet = std::make_shared<ImageSheet>(
        ImageSheet{"images/ckd.png", {Rect{2, 2, 72, 72}, Rect{76, 2, 72, 72}}, {}});
    const double size = 0.1 * game._H;
    auto box = parent.insert(std::make_shared<Checkbox>(sheet, 1, 2, size, size, on));
    box->id = id;
    box->x = x;
    box->y = y;
    return box;
}

void build_info_panel(Game& game, Group& view, OptionsPanel& p)
{
    const double W = game._W, H = game._H;
    // Everything below goes into this group and not into `view`, so its one visible flag shows or
    // hides the whole panel, the delete button included.
    p.infopanel = view.insert(std::make_shared<Group>());
    p.infopanel->id = "infopanel";
    auto box = p.infopanel->insert(std::make_shared<RectShape>(0.72 * W, 0.46 * H, 8));
    box->x = W / 2;
    box->y = H / 2;
    box->fill = Color{0, 0, 0, 0.94};
    box->stroke = Color::rgb(217, 165, 43);
    box->stroke_width = 2;
    // Returning true claims the touch, so a tap on the box does not pass through to the options
    // controls under it.
    box->on_touch = [](const TouchEvent&) { return true; };
    const char* lines[] = {"Login/Register to save your progress to the cloud.", "You will be able to sync your score and play",
                           "across multiple devices and submit your score", "to the global leaderboards."};
    // The count must match the array. The rows lie at -0.12, -0.04, +0.04 and +0.12 H from the
    // middle, and the delete button below them ends at +0.22 H, just inside the box's edge at
    // +0.23 H.
    for (int i = 0; i < 4; ++i)
        text(game, *p.infopanel, lines[i], 0.032 * W, W / 2, H / 2 - 0.12 * H + i * 0.08 * H);
    // The offsets are half the box's width and height, which centres the button on the upper right
    // corner; they must follow any change to the box's size.
    p.infoclose = make_close_button(game, *p.infopanel, W / 2 + 0.36 * W, H / 2 - 0.23 * H, 0.06 * W, "infoclose");
    p.delete_account = pill(game, *p.infopanel, "deleteaccount", "Delete account", 0.22 * W, 0.06 * H, W / 2,
                            H / 2 + 0.19 * H, Fill{Color::rgb(200, 40, 60), Color::rgb(120, 10, 30)});
    p.infopanel->visible = false;
}

} // namespace

// Checkbox states are read from the stores here, so the settings must be loaded before the call.
// With `ios` true, notifications and rateus stay null and callers have to test them.
OptionsPanel build_options_panel(Game& game, Group& view, bool ios)
{
    const double W = game._W, H = game._H;
    OptionsPanel p;
    // Larger than the panel by 0.01 W in both directions, so the gold shows as an even border: at
    // W = 480, 2.4 on each side. It goes in first so that the panel covers its middle.
    auto frame = view.insert(std::make_shared<RectShape>(0.9 * W + 0.01 * W, 0.9 * H + 0.01 * W, 10));
    frame->id = "panel";
    frame->x = W / 2;
    frame->y = H / 2;
    frame->fill = Fill{Color::rgb(255, 226, 138), Color::rgb(122, 78, 14)};
    auto panel = view.insert(std::make_shared<Image>("images/buybg1.png", 0.9 * W, 0.9 * H));
    panel->x = W / 2;
    panel->y = H / 2;
    // Claims touches on the panel's background, so they do not reach the scene beneath the
    // overlay.
    panel->on_touch = [](const TouchEvent&) { return true; };
    // The smaller of the two limits wins, so the title fits both narrow and low screens: at 480 by
    // 288 they are 32.3 and 36, and 32.3 is used.
    auto title = view.insert(std::make_shared<Text>(game.engine.text_measure(), "Options", FontSpec{"Marketing Script", std::min(36.0 / 535 * W, 36.0 / 288 * H)},
                                                    Fill{lavender, Color{1, 1, 1, 1}}));
    title->x = W / 2;
    title->y = 0.14 * H;

    const Fill on_plum = Color{1, 1, 1, 1};
    const double left = 0.1 * W, size = 0.034 * W;
    text(game, view, "Sound Effects", size, left, 0.3 * H, "", on_plum, 0);
    p.soundfx = checkbox(game, view, "soundfx", 0.44 * W, 0.3 * H, game.stores.gamesettings.SoundFX);
    text(game, view, "Bonus Sounds", size, left, 0.42 * H, "", on_plum, 0);
    p.gamemusic = checkbox(game, view, "gamemusic", 0.44 * W, 0.42 * H, game.stores.gamesettings.GameMusic);
    if (!ios) {
        text(game, view, "Allow Notifications", size, left, 0.54 * H, "", on_plum, 0);
        p.notifications = checkbox(game, view, "notifications", 0.44 * W, 0.54 * H, game.stores.gamesettings.Notifications);
    }

    const Fill violet{Color::rgb(122, 47, 168), Color::rgb(75, 26, 110)};
    text(game, view, "Share/Invite", size, 0.55 * W, 0.3 * H, "", on_plum, 0);
    const double icon = 0.13 * H;
    p.fb = make_picture_button(game, view, "fb", "images/sharefb.png", "images/sharefbpress.png", icon, icon, 0.6 * W, 0.42 * H);
    p.sms = make_picture_button(game, view, "sms", "images/sharesms.png", "images/sharesmspress.png", icon, icon, 0.72 * W, 0.42 * H);
    p.email = make_picture_button(game, view, "email", "images/sharemail.png", "images/sharemailpress.png", icon, icon, 0.84 * W,
                          0.42 * H);
    if (!ios) {
        text(game, view, "Like our app?", size, 0.55 * W, 0.56 * H, "", on_plum, 0);
        p.rateus = pill(game, view, "rateus", "Rate Us", 0.15 * W, 0.1 * H, 0.84 * W, 0.56 * H, violet);
    }

    const Fill magenta{Color::rgb(255, 92, 192), Color::rgb(200, 20, 120)};
    p.register_button = pill(game, view, "register", "Register", 0.2 * W, 0.11 * H, 0.24 * W, 0.77 * H, magenta);
    p.login = pill(game, view, "login", "Login", 0.2 * W, 0.11 * H, 0.47 * W, 0.77 * H, magenta);
    // The two texts stand where the Register pill is, and Logout overlaps Login.
    // set_account_area() keeps them apart by emptying the texts and hiding the buttons that do not
    // apply.
    p.loggedinas = text(game, view, "", size, 0.24 * W, 0.72 * H, "loggedinas");
    p.username = text(game, view, "", size, 0.24 * W, 0.81 * H, "username", Color::rgb(255, 226, 138));
    // Between the panel's left edge and the Logout button, whatever the name.
    p.loggedinas->fit_within(0.3 * W);
    // Centred on 0.24 W, the text may reach from 0.09 W to 0.39 W; the panel begins at 0.05 W and
    // the Logout pill at 0.4 W.
    p.username->fit_within(0.3 * W);
    p.logout = pill(game, view, "logout", "Logout", 0.2 * W, 0.11 * H, 0.5 * W, 0.77 * H, magenta);
    p.info = pill(game, view, "info", "i", 0.08 * H, 0.08 * H, 0.86 * W, 0.8 * H, violet);

    // On the panel's corner, pulled in by a quarter of its side so that it stays on the screen.
    const double side = close_button_side(game);
    // The panel's corner is at (0.95 W, 0.05 H). With a side of 40 the centre lies 10 inside it
    // both ways, and the button reaches 10 beyond the panel.
    p.close = make_close_button(game, view, 0.95 * W - side / 4, 0.05 * H + side / 4);
    build_info_panel(game, view, p);
    return p;
}

} // namespace fg
