/*
 * Builds the main menu's display objects in one pass and hands back pointers to the ones that
 * change or take handlers later. A short-lived Builder holds the game, the target group and the
 * screen size, and build() calls one function per element. They all insert into the same group, so
 * the order of calls is the order of drawing. Positions and sizes are fractions of the screen's
 * width or height, and geometry that several elements share sits in small helpers so that they
 * move together. Credits, level and progress are read from the stores during the build, so later
 * changes have to be made through the returned view.
 */
#include "screens/mainmenu/main_menu_view.hpp"

#include "app/stores/comma_value.hpp"
#include "app/ui/outlined_text.hpp"
#include "platform/display/shapes.hpp"

#include <algorithm>

namespace fg {

namespace {

// The palette of the art: plum grounds, gold rims, magenta for the buy tab.
const Color plum = Color::rgb(0x4b, 0x1a, 0x6e);
const Color deep_plum = Color::rgb(0x1e, 0x0a, 0x2b);
const Color night = Color::rgb(0x12, 0x05, 0x1a);
const Color gold = Color::rgb(0xd9, 0xa5, 0x2b);
const Color gold_light = Color::rgb(0xff, 0xe2, 0x8a);
const Color magenta = Color::rgb(0xe0, 0x21, 0x8a);
const Color hot_pink = Color::rgb(0xff, 0x5c, 0xc0);
const Color white = Color::rgb(255, 255, 255);

// Serves a single build_menu_view() call. It keeps references to the game and the group, so it
// must not outlive either.
class Builder {
public:
    Builder(Game& game, Group& view) : m_game(game), m_view(view), W(game._W), H(game._H) {}

    // Moving a call changes what covers what. The bonus button and its amount must come before
    // bottom_bar(), whose bar hides the resting amount, and the logo must come before the two
    // bonus labels or it would cover them.
    MenuView build()
    {
        MenuView v;
        backdrop();
        title();
        v.bonus = bonus_button();
        v.bonusamounttext = bonus_amount_text();
        bottom_bar();
        v.credits = credits_text();
        v.buy = buy_button();
        v.levelbar = level_meter();
        v.play = menu_button("play", "Play", 0.30);
        v.highscores = menu_button("highscores", "High Scores", 0.48);
        v.achievements = menu_button("achievements", "Achievements", 0.66);
        v.levelnumber = level_number();
        v.logo = logo();
        v.options = options_button();
        v.bonustitle = bonus_label("bonustitle", "BONUS", -1);
        v.bonuslabel = bonus_label("bonuslabel", "", +1);
        v.facebook = facebook_button();
        v.sharelabel = share_label();
        return v;
    }

private:
    // Returns the object with its own type, so a caller can go on to set its id, anchor or fill.
    // The position is that of the object's centre unless the caller changes an anchor afterwards.
    template <class T> std::shared_ptr<T> add(std::shared_ptr<T> object, double x, double y)
    {
        object->x = x;
        object->y = y;
        return m_view.insert(std::move(object));
    }
    std::shared_ptr<Text> text(const std::string& words, const std::string& font, double size)
    {
        return std::make_shared<Text>(m_game.engine.text_measure(), words, FontSpec{font, size}, white);
    }
    std::shared_ptr<Button> picture_button(const std::string& id, const std::string& picture,
                                           const std::string& pressed, double width, double height)
    {
        Button::Look look;
        look.picture = picture;
        look.pressed_picture = pressed;
        auto button = std::make_shared<Button>(m_game.engine.text_measure(), width, height, look);
        button->id = id;
        return button;
    }

    double bonus_size() const { return 0.15 * W; }
    // Half a side in from the top right corner, so the button touches both edges: with W = 480 the
    // side is 72 and the centre (444, 36). The logo and the bonus labels use the same point.
    Point bonus_centre() const { return {W - bonus_size() / 2, bonus_size() / 2}; }
    // The middle of a bar 0.1 H high, which therefore runs from 0.9 H to the screen's bottom;
    // bottom_bar() puts the rim on that upper edge.
    double bar_y() const { return 0.95 * H; }
    double credits_box_left() const { return 0.04 * W; }
    // The box starts at a fraction of W but is as wide as a fraction of H, while the level frame's
    // left edge depends on H alone. At 480 by 288 the box ends at 203.5 and the frame begins at
    // 244.8; a change to one of these needs a check against the other.
    double credits_box_width() const { return 0.64 * H; }
    double level_frame_left() const { return 0.85 * H; }

    void backdrop() { add(std::make_shared<Image>("images/background.png", W, H), W / 2, H / 2); }

    void title()
    {
        // On displays squarer than about 16:9 the title at 0.2 H would leave the screen on the
        // right: it is then as large as fits around its centre.
        const double h = std::min(0.2 * H, 2 * (W - 0.8 * W) * 58 / 200);
        // At 480 by 288 the limit of 55.68 is below 0.2 H = 57.6, so the title is 55.68 high and
        // 192 wide and ends exactly at the right edge, 384 + 96.
        add(std::make_shared<Image>("images/luckytitle.png", h * 200 / 58, h), 0.8 * W, 0.7 * H);
    }

    std::shared_ptr<Button> bonus_button()
    {
        auto b = picture_button("bonus", "images/but1.png", "images/but2.png", bonus_size(), bonus_size());
        return add(b, bonus_centre().x, bonus_centre().y);
    }

    std::shared_ptr<Text> bonus_amount_text()
    {
        // White, centred on the balance it goes to.
        auto t = add(text("", "MyriadPro-Black", 0.06 * H), credits_centre_x(), bonus_amount_rest_y * H);
        t->fit_within(credits_box_width());
        t->id = "bonusamounttext";
        // Stays hidden until raise_amount() gives it words and shows it; a timer set there hides
        // it again.
        t->visible = false;
        return t;
    }

    void bottom_bar()
    {
        // Opaque, so the bonus amount resting beneath it stays out of sight.
        auto bar = add(std::make_shared<RectShape>(W, 0.1 * H), W / 2, bar_y());
        bar->fill = Fill{plum, deep_plum};
        auto rim = add(std::make_shared<RectShape>(W, 0.008 * H), W / 2, 0.9 * H);
        rim->fill = Fill{gold_light, gold};
        auto box = add(std::make_shared<RectShape>(credits_box_width(), 0.08 * H, 0.04 * H),
                       credits_box_left() + credits_box_width() / 2, bar_y());
        box->fill = Fill{night, deep_plum};
        box->stroke = gold;
        box->stroke_width = 1;
        // Centred on the box's left edge, so its right half lies over the box. credits_left()
        // steps past that half, 0.0425 H; the two must change together.
        add(std::make_shared<Image>("images/coin2.png", 0.085 * H, 0.085 * H), credits_box_left(), bar_y());
    }

    double buy_width() const { return 0.17 * H; }

    // The balance stands between the coin and the BUY tab.
    double credits_left() const { return credits_box_left() + 0.0425 * H; }
    // Leaves 0.005 H free before the BUY tab, which itself stands 0.005 H inside the box. At 480
    // by 288 the balance has from 31.44 to 151.68, centred on 91.56.
    double credits_right() const { return credits_box_left() + credits_box_width() - buy_width() - 0.01 * H; }
    double credits_centre_x() const { return (credits_left() + credits_right()) / 2; }

    std::shared_ptr<Text> credits_text()
    {
        auto t = add(text(comma_value(m_game.stores.playerscores.totalcredits), "MyriadPro-Black", 0.055 * H),
                     credits_centre_x(), bar_y());
        t->fit_within(credits_right() - credits_left(), 0.5);
        t->id = "credits";
        return t;
    }

    std::shared_ptr<Button> buy_button()
    {
        Button::Look look;
        look.fill = Fill{hot_pink, magenta};
        look.pressed_fill = Fill{magenta, Color::rgb(0x8a, 0x10, 0x55)};
        look.stroke = gold_light;
        look.stroke_width = 1;
        look.corner_radius = 0.03 * H;
        look.label = "BUY";
        look.font = {"MyriadPro-Black", 0.045 * H};
        auto b = std::make_shared<Button>(m_game.engine.text_measure(), buy_width(), 0.062 * H, look);
        b->id = "buy";
        return add(b, credits_box_left() + credits_box_width() - buy_width() / 2 - 0.005 * H, bar_y());
    }

    // Returns the bar and not the frame, because only the bar depends on the level progress.
    std::shared_ptr<Image> level_meter()
    {
        const double w = level_bar_width * H, h = w * 30 / 114;
        auto frame = add(std::make_shared<Image>("images/gold_frame.png", w, h), level_frame_left(), bar_y());
        frame->anchor_x = 0;
        // The bar starts inside the frame's rim; its width follows the level progress.
        auto bar = add(std::make_shared<Image>("images/gold_frame_bar.png",
                                               level_bar_length(H, m_game.stores.playerscores.levelprogress),
                                               h * 24 / 30),
                       level_frame_left() + w * 3 / 114, bar_y());
        // With the anchor at the left end, a change of width moves only the right end and the bar
        // keeps its place inside the rim.
        bar->anchor_x = 0;
        bar->id = "levelbar";
        return bar;
    }

    // `top` is the button's upper edge as a fraction of H; half the height, 0.07, is added to
    // reach the centre. "play" at 0.30 covers 0.30 to 0.44 H, which leaves 0.04 H before the next
    // button at 0.48.
    std::shared_ptr<Button> menu_button(const std::string& id, const std::string& label, double top)
    {
        Button::Look look;
        look.picture = "images/transbut1.png";
        look.pressed_picture = "images/transbut1.png";
        look.label = label;
        look.font = {"MyriadPro-Black", 0.04 * W};
        auto b = std::make_shared<Button>(m_game.engine.text_measure(), 0.36 * W, 0.14 * H, look);
        b->id = id;
        return add(b, 0.28 * W, (top + 0.07) * H);
    }

    std::shared_ptr<Text> level_number()
    {
        // Centred on the left end of the level frame.
        auto level = outlinedText(m_game.engine.text_measure(), std::to_string(m_game.stores.playerscores.level),
                                  level_frame_left(), bar_y(), {"Haettenschweiler", 0.1 * H}, white, 1.5 * H / 288,
                                  Color::rgb(0, 0, 0));
        // outlinedText() has already been given the position, so the group goes in directly and
        // not through add(). The id and the returned pointer belong to the fill inside it.
        m_view.insert(level.group);
        level.fill->id = "levelnumber";
        return level.fill;
    }

    std::shared_ptr<Image> logo()
    {
        // More than twice the bonus button's side and centred on it, so part of the logo lies off
        // the screen: at W = 480 it reaches from x = 367.2 past the right edge, and down to y =
        // 112.8.
        auto l = add(std::make_shared<Image>("images/logo2.png", 0.32 * W, 0.32 * W), bonus_centre().x,
                     bonus_centre().y);
        l->id = "logo";
        return l;
    }

    std::shared_ptr<Button> options_button()
    {
        const double side = 0.09 * H;
        auto b = picture_button("options", "images/setting.png", "images/settingpress.png", side, side);
        return add(b, 0.95 * W, bar_y());
    }

    // `row` -1 is the upper label, +1 the lower one.
    std::shared_ptr<Text> bonus_label(const std::string& id, const std::string& words, int row)
    {
        const double size = 0.025 * W;
        // The rows stand 1.2 text sizes apart, evenly about the centre: at W = 480 the size is 12
        // and they lie at y = 28.8 and 43.2.
        auto t = add(text(words, "MyriadPro-Black", size), bonus_centre().x, bonus_centre().y + row * 0.6 * size);
        t->id = id;
        return t;
    }

    std::shared_ptr<Button> facebook_button()
    {
        const double h = 0.05 * W, w = h * 31 / 6;
        auto b = picture_button("facebook", "images/face1.png", "images/face2.png", w, h);
        // The height follows W, so half of it is subtracted to hold the lower edge at 0.14 H, just
        // above the share label at 0.15 H.
        return add(b, 0.28 * W, 0.14 * H - h / 2);
    }

    std::shared_ptr<Text> share_label()
    {
        auto t = add(text("", "MyriadPro-Semibold", 0.05 * H), 0.28 * W, 0.15 * H);
        // Hangs the line down from its y, so its upper edge stays clear of the button whatever the
        // font's height.
        t->anchor_y = 0;
        t->id = "sharelabel";
        return t;
    }

    Game& m_game;
    Group& m_view;
    const double W, H;
};

} // namespace

MenuView build_menu_view(Game& game, Group& view) { return Builder(game, view).build(); }

} // namespace fg
