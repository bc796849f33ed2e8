/*
 * Lays out the whole machine and hands back the pointers through which the scene later changes it.
 * Sizes come from the art's own measures, 535 wide and 288 high, scaled by the machine's width or
 * height. The upper part holds the wheel, paytable and jackpot, the lower one the reels, displays
 * and buttons; both sit in a scroll view that shows one lower section's height at a time. The
 * builders run in a fixed order, since later ones insert into groups and read positions that
 * earlier ones set.
 */
#include "machine/machine_view.hpp"

#include "app/ui/picture_button.hpp"
#include "platform/services/interfaces/ad_banner_size.hpp"

#include <algorithm>
#include <filesystem>

namespace fg {

namespace {

// Reel rows in the lower section, as fractions of its height.
constexpr double middle_row = 0.4253472;
// The three rows have their centres at about 0.299, 0.425 and 0.552 of the section's height.
constexpr double row_pitch = 0.1261574;
// Width over height of the lower section in the art (535 by 0.91 of 288): wider screens show
// the machine at this width, centred, so that cells sized from the width fit their rows.
constexpr double art_section_ratio = 535 / (0.91 * 288);
// Column centres as fractions of the machine's width, measured from its left edge and not from the
// screen's.
constexpr double column_x[3] = {0.3056, 0.5, 0.6907};

// Inserts an image into the parent and returns it for further changes. x and y give its centre
// unless the caller moves the anchor afterwards.
std::shared_ptr<Image> picture(Group& parent, const std::string& path, double w, double h, double x, double y,
                               const std::string& id = "")
{
    auto image = parent.insert(std::make_shared<Image>(path, w, h));
    image->x = x;
    image->y = y;
    image->id = id;
    return image;
}

std::shared_ptr<Text> label(Game& game, Group& parent, const std::string& text, double size, double x, double y,
                            const std::string& id = "", const char* font = "MyriadPro-Semibold")
{
    auto t = parent.insert(std::make_shared<Text>(game.engine.text_measure(), text, FontSpec{font, size}));
    t->x = x;
    t->y = y;
    t->id = id;
    return t;
}

// The symbols, sharp or smeared as a spinning reel shows them, with the same frames.
std::shared_ptr<const ImageSheet> symbol_sheet(Game& game, const std::string& picture)
{
    // The one frame table serves both pictures, so a frame number picks the same symbol sharp or
    // smeared.
    const auto table = std::filesystem::path(game.engine.resource_dir()) / "images" / "luckyodds_frames.json";
    return std::make_shared<ImageSheet>(ImageSheet::load(picture, table.string()));
}

void build_upper(Game& game, MachineView& v)
{
    const double W = v.W;
    v.upper = v.canvas->insert(std::make_shared<Group>());
    // This height, 795/535 of the width, is also the y0 of build_machine_view(), where the lower
    // section begins.
    picture(*v.upper, "images/slot8top.png", W, 795.0 / 535 * W, W / 2, 795.0 / 535 * W / 2);
    const double wheel_x = 0.5 * W - 2.0 / 535 * W, wheel_y = 391.5 / 535 * W;
    const double rotation = game.stores.playerscores.wheelrotation;
    v.wheel = picture(*v.upper, "images/wheel.png", 325.0 / 535 * W, 325.0 / 535 * W, wheel_x, wheel_y, "wheel");
    v.multiwheel =
        picture(*v.upper, "images/multiwheel.png", 325.0 / 535 * W, 325.0 / 535 * W, wheel_x, wheel_y, "multiwheel");
    // Both wheels take the saved rotation, so changing between them at a new level does not make
    // the wheel jump.
    v.wheel->rotation = v.multiwheel->rotation = rotation;
    v.ring = picture(*v.upper, "images/ring2.png", 341.0 / 535 * W, 341.0 / 535 * W, wheel_x, wheel_y, "ring");
    v.ring->visible = false;
    v.pin = picture(*v.upper, "images/pin.png", 36.0 / 535 * W, 70.0 / 535 * W, 264.0 / 535 * W, 169.0 / 535 * W, "pin");
    // With the anchor at the top edge, y is where the pin hangs from rather than its middle.
    v.pin->anchor_y = 0;
    const double pay_w = 0.7047 * W, pay_h = 194.0 / 535 * W;
    const double pay_x = 0.1439 * W + pay_w / 2, pay_y = 601.0 / 535 * W + pay_h / 2;
    v.paytable = picture(*v.upper, "images/linewinslucky.png", pay_w, pay_h, pay_x, pay_y, "paytable");
    v.paytablex = picture(*v.upper, "images/linewinsluckyx.png", pay_w, pay_h, pay_x, pay_y, "paytablex");

    // Thirteen texts with fixed places, in the order jackpot_positions() fills them. A blank
    // leaves its place empty, so the other digits never shift as the amount grows.
    v.jackpot = v.upper->insert(std::make_shared<JackpotDisplay>());
    v.jackpot->id = "jackpot";
    const double size = 30.0 / 535 * W;
    // Digits a little over half the font size apart; the separators narrower.
    const double widths[13] = {0.62, 0.5, 0.25, 0.5, 0.5, 0.5, 0.25, 0.5, 0.5, 0.5, 0.25, 0.5, 0.5};
    double total = 0;
    for (double w : widths)
        total += w * size;
    // The widths add up to 5.87 font sizes. At a width of 535 the font is 30, the row is 176.1
    // wide and starts 88.05 left of the paytable's centre.
    double x = pay_x - total / 2;
    for (std::size_t i = 0; i < 13; ++i) {
        auto t = v.jackpot->insert(std::make_shared<Text>(game.engine.text_measure(), "", FontSpec{"Haettenschweiler", size},
                                                          Fill{Color::rgb(220, 205, 255), Color{1, 1, 1, 1}}));
        // Each text is centred in its own place, so x moves on by a whole width but the text sits
        // half a width in.
        t->x = x + widths[i] * size / 2;
        t->y = 609.0 / 535 * W + size / 2;
        x += widths[i] * size;
        v.jackpot->positions[i] = t;
    }
}

// Creates the lower group that the displays, buttons and paylines are inserted into, so it has to
// run before their builders.
void build_reels(MachineView& v)
{
    // At a width of 535 a cell is about 70.6 by 37.5.
    const double W = v.W, cell_w = 0.1320 * W, cell_h = 0.5303 * cell_w;
    auto pale = v.canvas->insert(std::make_shared<RectShape>(0.52 * W, 0.42 / 0.91 * v.section_h));
    pale->x = 0.5 * W;
    pale->y = v.section_y(middle_row);
    pale->fill = Color{1, 0.97, 0.92, 0.4};
    v.blur_layer = v.canvas->insert(std::make_shared<Group>());
    v.lower = v.canvas->insert(std::make_shared<Group>());
    v.cells_layer = v.lower->insert(std::make_shared<Group>());
    for (int c = 0; c < 9; ++c) {
        // Cells run down each reel in turn: index 5 is reel 1, row 2, the bottom cell of the
        // middle reel, with the id "cell6". set_cells() relies on the same order.
        const int reel = c / 3, row = c % 3;
        auto cell = v.cells_layer->insert(std::make_shared<SheetImage>(v.symbols, 12, cell_w, cell_h));
        cell->id = "cell" + std::to_string(c + 1);
        cell->x = v.cell_x(reel + 1);
        // Row 1 is the middle row, so rows 0 and 2 land one pitch above and below it.
        cell->y = v.section_y(middle_row + (row - 1) * row_pitch);
        v.cells[static_cast<std::size_t>(c)] = cell;
    }
    for (int reel = 0; reel < 3; ++reel)
        for (int i = 0; i < 6; ++i) {
            // Six smeared sprites for each reel wait hidden in their column; no height is set for
            // them here.
            auto sprite = v.blur_layer->insert(std::make_shared<SheetImage>(v.blurred_symbols, 12, cell_w, cell_h));
            sprite->x = v.cell_x(reel + 1);
            sprite->visible = false;
            v.blur[static_cast<std::size_t>(reel)][static_cast<std::size_t>(i)] = sprite;
        }
}

// Must follow build_reels(), because the highlight frames copy their positions from the cells.
void build_paylines(MachineView& v)
{
    const double W = v.W, H = v.H, mw = 18.0 / 535 * W, mh = 17.0 / 535 * W;
    const double top = middle_row - row_pitch, bottom = middle_row + row_pitch;
    // The diagonal lines end a little over half a pitch beyond the outer rows, at about 0.230 and
    // 0.621, clear of the markers of the straight lines.
    const double above = top - 0.55 * row_pitch, below = bottom + 0.55 * row_pitch;
    struct Marker {
        const char* name;
        double row;
        bool half;
    };
    const Marker rows[] = {{"middle", middle_row, false}, {"top", top, false}, {"bottom", bottom, false},
                           {"halfabove", above, true},    {"halfbelow", below, true}};
    for (const Marker& m : rows)
        for (const char* side : {"left", "right"}) {
            const bool left = side[0] == 'l';
            // Markers of the diagonals are half as high as the others.
            auto marker = picture(*v.lower, "images/payline4.png", mw, m.half ? mh / 2 : mh, (left ? 0.1729 : 0.8252) * W,
                                  v.section_y(m.row));
            if (!left)
                marker->x_scale = -1; // the right markers point inwards
            // The keys join row and side, as in "middleleft" or "halfaboveright"; showlines()
            // looks the markers up by these exact names.
            v.markers[std::string(m.name) + side] = marker;
        }
    const double cell_w = 0.1320 * W;
    for (int c = 0; c < 9; ++c) {
        // A frame is a little wider than its cell but only 0.96 of a row pitch high, so frames in
        // neighbouring rows do not touch.
        auto frame = v.lower->insert(std::make_shared<RectShape>(cell_w * 1.08, row_pitch * v.section_h * 0.96, 0.012 * W));
        frame->x = v.cells[std::size_t(c)]->x;
        frame->y = v.cells[std::size_t(c)]->y;
        frame->fill = Color{1, 0.95, 0.7, 0.22};
        frame->stroke = Color::rgb(255, 214, 90);
        frame->stroke_width = 2.5 / 288 * H;
        frame->visible = false;
        frame->id = "highlight" + std::to_string(c + 1);
        v.highlights[std::size_t(c)] = frame;
    }
    // The strokes run between the inner edges of the left and right markers, from about 101.5 to
    // 432.5 at a width of 535.
    const double x0 = 0.1729 * W + mw / 2, x1 = 0.8252 * W - mw / 2;
    // The order is the one in which lines are added: middle, top, bottom, the falling diagonal,
    // the rising one. showlines() shows the first n strokes, so it must match the markers shown
    // there for each count.
    const std::pair<double, double> ends[5] = {{middle_row, middle_row}, {top, top}, {bottom, bottom}, {above, below},
                                               {below, above}};
    for (std::size_t i = 0; i < 5; ++i) {
        const Color colour = i == 0 ? Color::rgb(74, 20, 110) : Color::rgb(230, 30, 140);
        auto stroke = v.lower->insert(std::make_shared<LineShape>(
            std::vector<Point>{{x0, v.section_y(ends[i].first)}, {x1, v.section_y(ends[i].second)}}, 2.0 / 288 * H, colour));
        stroke->id = "line" + std::to_string(i + 1);
        stroke->visible = false;
        v.strokes[i] = stroke;
    }
}

void build_displays(Game& game, MachineView& v)
{
    const double W = v.W, H = v.H, row = v.section_y(0.7118);
    const double caption = 9.0 / 535 * W, value = 12.0 / 288 * H;
    const double wide_w = 0.16 * W, narrow_w = 0.085 * W, screen_h = 0.075 * H;
    struct Screen {
        double x, w;
    };
    const Screen win{0.15 * W, wide_w}, credit{0.33 * W, wide_w}, lines{0.675 * W, narrow_w}, bet{0.855 * W, narrow_w};
    for (const Screen& s : {win, credit, lines, bet})
        picture(*v.lower, "images/digitalscreen.png", s.w, screen_h, s.x, row);
    // Each caption rests on the top of its screen, below the payline marker beside WIN.
    for (auto [text, x] : {std::pair{"WIN", win.x}, {"CREDIT", credit.x}}) {
        // The text is made at height 0 and moved afterwards, because its own height is needed to
        // rest it on the screen's top edge.
        auto t = label(game, *v.lower, text, caption, x, 0);
        t->y = row - screen_h / 2 - t->height() / 2;
    }
    // Captions of two words are stacked half a caption above and below the row's centre, to the
    // left of their screen.
    label(game, *v.lower, "LINES", caption, lines.x - narrow_w * 0.86, row - caption * 0.5);
    label(game, *v.lower, "PLAYED", caption, lines.x - narrow_w * 0.86, row + caption * 0.5);
    label(game, *v.lower, "CREDITS", caption, bet.x - narrow_w * 0.9, row - caption * 0.5);
    label(game, *v.lower, "BET", caption, bet.x - narrow_w * 0.9, row + caption * 0.5);

    auto badge_box = v.lower->insert(std::make_shared<RectShape>(level_badge_width * W, 0.085 * H, 0.02 * H));
    badge_box->x = 0.5 * W;
    badge_box->y = row;
    badge_box->fill = Color{1, 1, 1, 1};
    // The meter stands centred on the badge, just above it.
    const double meter_w = 45.0 / 535 * W, meter_h = meter_w * 30 / 114, meter_y = row - 0.085 * H / 2 - meter_h / 2;
    picture(*v.lower, "images/gold_frame.png", meter_w, meter_h, 0.5 * W, meter_y);
    v.levelbar_width = meter_w;
    // Starts with no width and its anchor on the left, so that updatescores() makes it grow to the
    // right. At a machine width of 535 the full meter is 45 wide, and a progress of 0.4 fills 18
    // of it.
    v.levelbar = picture(*v.lower, "images/gold_frame_bar.png", 0, meter_h * 0.6, 0.5 * W - v.levelbar_width / 2, meter_y,
                         "levelbar");
    v.levelbar->anchor_x = 0;
    picture(*v.lower, "images/coin2.png", meter_h * 1.1, meter_h * 1.1, 0.5 * W - meter_w / 2, meter_y);

    // Left empty here; refresh_badge() puts the level's text in and replaces it when the level
    // changes.
    v.levelbadge_group = v.lower->insert(std::make_shared<Group>());
    v.levelbadge_group->id = "levelbadge";

    v.win = label(game, *v.lower, "0", value, win.x, row, "win");
    v.credit = label(game, *v.lower, "0", value, credit.x, row, "credit");
    v.lines = label(game, *v.lower, "1", value, lines.x, row, "lines");
    v.bet = label(game, *v.lower, "1", value, bet.x, row, "bet");
    // Values keep inside their screens whatever the number of digits.
    for (auto [text, w] : {std::pair{v.win, wide_w}, {v.credit, wide_w}, {v.lines, narrow_w}, {v.bet, narrow_w}})
        text->fit_within(0.86 * w, 0.5);
    picture(*v.lower, "images/luckytitle.png", 0.3 * W, 0.3 * W * 58 / 200, 0.5 * W, v.section_y(0.06));
}

void build_buttons(Game& game, MachineView& v)
{
    const double W = v.W, row = v.section_y(0.8924);
    // The round spin button stays clear of the level badge above and the banner below.
    const double bw = 0.15 * W, bh = bw * 34 / 76, round = std::min(0.125 * W, 0.2 * v.section_h);
    v.payline = make_picture_button(game, *v.lower, "payline", "images/payline2.png", "images/payline2dim.png", bw, bh, 0.15 * W, row);
    v.store = make_picture_button(game, *v.lower, "store", "images/store.png", "images/storedim.png", bw, bh, 0.32 * W, row);
    v.spin = make_picture_button(game, *v.lower, "spin", "images/round1.png", "images/round2.png", round, round, 0.5 * W, row);
    v.betmax = make_picture_button(game, *v.lower, "betmax", "images/betmax2.png", "images/betmax2dim.png", bw, bh, 0.68 * W, row);
    v.options = make_picture_button(game, *v.lower, "options", "images/options2.png", "images/options2dim.png", 0.085 * W,
                               0.085 * W * 34 / 40, 0.85 * W, row);
    const char* covers[4] = {"images/payline1off.png", "images/storeblack.png", "images/round2.png",
                             "images/betmaxblack3.png"};
    // Pairs each cover with its button by index and copies the button's size and place, so the
    // buttons must exist first. Options has no cover, just as set_controls() never disables it.
    const Button* under[4] = {v.payline.get(), v.store.get(), v.spin.get(), v.betmax.get()};
    for (std::size_t i = 0; i < 4; ++i) {
        v.covers[i] = picture(*v.lower, covers[i], under[i]->width(), under[i]->height(), under[i]->x, under[i]->y);
        v.covers[i]->visible = false;
    }
}

void build_dialog(Game& game, MachineView& v, Group& view)
{
    const double W = v.W, H = v.H;
    v.dialog = view.insert(std::make_shared<Group>());
    v.dialog->id = "bonusdialog";
    v.dialog->visible = false;
    // The dialog goes into the view and not into the machine's shifted frame, so it has to add the
    // left margin itself.
    const double cx = v.left + W / 2;
    picture(*v.dialog, "images/bonusdialog2.png", 0.9 * W, 0.8 * H, cx, H / 2);
    v.bonusspin = picture(*v.dialog, "images/spinicon.png", 78.6 / 288 * H, 65.4 / 288 * H, cx, H / 2 - 35.0 / 288 * H,
                          "bonusspin");
    const double size = 30.0 / 535 * W;
    const Fill gold{Color::rgb(255, 240, 60), Color::rgb(255, 140, 20)};
    for (auto [text, top] : {std::pair{"Press Button to", 30.0}, std::pair{"Spin The Wheel!", 60.0}}) {
        auto t = v.dialog->insert(std::make_shared<Text>(game.engine.text_measure(), text, FontSpec{"MyriadPro-Black", size}, gold));
        // Anchored at the top, so the two lines start 30 and 60 art units below the screen's
        // centre.
        t->anchor_y = 0;
        t->x = cx;
        t->y = H / 2 + top / 535 * W;
    }
}

} // namespace

// Joins the texts from left to right, blanks included, so 1234.50 reads "$ 1,234.50". It needs all
// thirteen positions set, as build_upper() leaves them.
std::optional<std::string> JackpotDisplay::shown_text() const
{
    std::string all;
    for (const auto& p : positions)
        all += p->text();
    return all;
}

// Reels count from 1 to 3 here; 0 or 4 would read outside the table.
double MachineView::cell_x(int reel) const { return column_x[reel - 1] * W; }

MachineView build_machine_view(Game& game, Group& view)
{
    MachineView v;
    const double screen_w = game._W;
    v.H = game._H;
    // Leaves room for the banner at the bottom: 9% of the height, or the banner's own height when
    // that is more.
    v.section_h = v.H - std::max(0.09 * v.H, ad_banner_height);
    // On a screen 600 by 288 where the 9% decides, the section is 262.08 high, the machine 535
    // wide and the margin on each side 32.5.
    v.W = std::min(screen_w, v.section_h * art_section_ratio);
    v.left = (screen_w - v.W) / 2;
    v.y0 = 795.0 / 535 * v.W;
    v.symbols = symbol_sheet(game, "images/luckyodds.png");
    v.blurred_symbols = symbol_sheet(game, "images/luckyoddsblur.png");
    picture(view, "images/background.png", screen_w, v.H, screen_w / 2, v.H / 2);
    v.scroll = view.insert(std::make_shared<ScrollView>(game.engine.loop(), screen_w, v.section_h));
    v.scroll->anchor_x = v.scroll->anchor_y = 0;
    v.scroll->bounce = false;
    v.scroll->id = "machine";
    // The content is higher than the scroll view by exactly y0, so the scroll runs from the top of
    // the upper art to the top of the lower section.
    v.scroll->set_content_height(v.y0 + v.section_h);
    v.frame = v.scroll->content().insert(std::make_shared<Group>());
    // The frame alone carries the margin, so everything in the canvas is placed from the machine's
    // own left edge.
    v.frame->x = v.left;
    v.canvas = v.frame->insert(std::make_shared<Group>());

    build_reels(v);
    picture(*v.lower, "images/slot6bottom6.png", v.W, v.section_h, v.W / 2, v.y0 + v.section_h / 2);
    build_displays(game, v);
    build_buttons(game, v);
    build_paylines(v);
    build_upper(game, v);

    // Belongs to the view and not to the scroll content, so it stays in the corner while the
    // machine scrolls.
    v.back = make_picture_button(game, view, "back", "images/back.png", "images/back.png", 0.0757 * v.W, 0.0757 * v.W,
                            0.0757 * v.W / 2, 0.0757 * v.W / 2);
    build_dialog(game, v, view);
    v.celebration_layer = view.insert(std::make_shared<Group>());
    return v;
}

void set_cells(MachineView& view, const reels::ResultCells& cells)
{
    // randomreel is used directly as the frame of the symbol sheet, one for each of the nine
    // cells.
    for (std::size_t i = 0; i < 9; ++i)
        view.cells[i]->frame = cells[i].randomreel;
}

} // namespace fg
