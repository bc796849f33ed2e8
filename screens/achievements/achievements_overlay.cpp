/*
 * Builds a scrolling list of goals over a framed panel and marks those that the player's record
 * meets. The constructor loads the record, create lays out the display from back to front, and
 * show then compares the record with each goal. Every row carries both of its marks at one spot,
 * so marking a goal means swapping which of the two is visible. create must come before show,
 * which uses the list and the marks that it builds.
 */
#include "screens/achievements/achievements_overlay.hpp"

#include "app/ui/close_button.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/button.hpp"
#include "screens/achievements/goals.hpp"

#include <algorithm>

namespace fg {

namespace {

const Fill gold_band{Color::rgb(0xff, 0xe2, 0x8a), Color::rgb(0xd9, 0xa5, 0x2b)};
const Fill lavender_band{Color::rgb(0xf4, 0xec, 0xff), Color::rgb(0xd8, 0xc4, 0xf2)};
const Fill dark_plum_band{Color::rgb(0x4b, 0x1a, 0x6e), Color::rgb(0x1e, 0x0a, 0x2b)};
const Fill pale_lavender_letters{Color::rgb(0xff, 0xff, 0xff), Color::rgb(0xd8, 0xc4, 0xf2)};
const Color dark_plum = Color::rgb(0x2e, 0x10, 0x42);
const Color gold_dark = Color::rgb(0x7a, 0x4e, 0x0e);

// Must match the length of goals() and of m_marks: rows are numbered from 1 and both arrays are
// indexed with k - 1.
constexpr int goal_count = 24;
constexpr double row_height = 0.14; // of H

} // namespace

AchievementsOverlay::AchievementsOverlay(Game& game) : m_game(game) { m_game.stores.load_playerscores(); }

void AchievementsOverlay::create(Group& view)
{
    build_panel(view);
    const double W = m_game._W, H = m_game._H;
    m_list = view.insert(std::make_shared<ScrollView>(m_game.engine.loop(), W, 0.9 * H));
    m_list->id = "goallist";
    m_list->y = 0.05 * H;
    m_list->bounce = true;
    build_rows();
    // The header goes in after the list, so that rows scrolled upwards pass beneath it.
    build_header(view);
    build_close(view);
}

void AchievementsOverlay::build_panel(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    // Larger than the panel picture by 0.01 W each way, which leaves a gold rim of 0.005 W on
    // every side.
    auto frame = view.insert(std::make_shared<RectShape>(0.91 * W, 0.9 * H + 0.01 * W, 0.025 * W));
    frame->id = "panel";
    frame->fill = gold_band;
    frame->x = W / 2;
    frame->y = H / 2;
    auto panel = view.insert(std::make_shared<Image>("images/buybg1.png", 0.9 * W, 0.9 * H));
    panel->x = W / 2;
    panel->y = H / 2;
}

void AchievementsOverlay::build_rows()
{
    for (int k = 1; k <= goal_count; ++k)
        build_row(k);
}

void AchievementsOverlay::build_row(int k)
{
    const double W = m_game._W, H = m_game._H;
    const Goal& goal = goals()[static_cast<std::size_t>(k - 1)];
    Group& rows = m_list->content();
    // The centre of the row, in the list's own coordinates. Row 1 begins at 0.23 H - 0.07 H = 0.16
    // H; with the list placed at 0.05 H that is 0.21 H on screen, exactly where the header band
    // ends (0.13 H + 0.08 H).
    const double y = 0.23 * H + (k - 1) * row_height * H;
    // Puts an object on this row's centre line and adds it to the scrolled content. Calls stack in
    // order, so the band has to come first or it would cover the icon and text.
    auto place = [&](auto object, double x) {
        object->x = x;
        object->y = y;
        return rows.insert(object);
    };

    // The goals are grouped by band in the table, so this choice makes the four groups alternate
    // between gold and lavender down the list.
    const bool gold = goal.band == GoalBand::jackpot_won || goal.band == GoalBand::bank_roll;
    auto band = place(std::make_shared<RectShape>(0.9 * W, row_height * H), W / 2);
    band->fill = gold ? gold_band : lavender_band;
    band->stroke = gold ? gold_dark : dark_plum;
    band->stroke_width = 0.5;

    // One side of each wide icon follows from the other by the picture's ratio: at H = 300 the
    // jackpot icon is 30 high and 30 * 44 / 30 = 44 wide.
    switch (goal.band) {
    case GoalBand::jackpot_won:
        place(std::make_shared<Image>("images/jackpotsmall.png", 0.1 * H * 44 / 30, 0.1 * H), 0.17 * W);
        break;
    case GoalBand::level:
        place(std::make_shared<Image>("images/lvup.png", 0.14 * W, 0.14 * W * 44 / 160), 0.17 * W);
        break;
    case GoalBand::bank_roll:
        place(std::make_shared<Image>("images/coin2.png", 0.09 * H, 0.09 * H), 0.17 * W);
        break;
    case GoalBand::jackpot_size:
        place(std::make_shared<Image>("images/jackpotsmall.png", 0.1 * H * 44 / 30, 0.1 * H), 0.14 * W);
        break;
    }

    auto text = place(std::make_shared<Text>(m_game.engine.text_measure(), goal.text,
                                             FontSpec{"MyriadPro-Semibold", 20 * W / 535}, dark_plum),
                      0.5 * W);
    text->id = "goal" + std::to_string(k);

    Marks& marks = m_marks[static_cast<std::size_t>(k - 1)];
    marks.unreached = place(std::make_shared<Image>("images/goalsoff.png", 0.09 * H, 0.09 * H), 0.85 * W);
    marks.unreached->id = "unreached" + std::to_string(k);
    marks.reached = place(std::make_shared<Image>("images/goals.png", 0.09 * H, 0.09 * H), 0.85 * W);
    marks.reached->id = "reached" + std::to_string(k);
    // Each row starts as unreached. show relies on this, since it skips the goals that are not
    // met.
    marks.reached->visible = false;
}

void AchievementsOverlay::build_header(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const double y = 0.13 * H;
    auto band = view.insert(std::make_shared<RectShape>(0.9 * W, 0.16 * H, 0.02 * W));
    band->id = "goalheader";
    band->fill = dark_plum_band;
    band->stroke = Color::rgb(0xd9, 0xa5, 0x2b);
    band->stroke_width = 1;
    band->x = W / 2;
    band->y = y;
    // The smaller of the two scales wins: a 640 by 288 screen gives 43 by width but 36 by height,
    // so the title stays at 36 and fits the band.
    auto title = view.insert(std::make_shared<Text>(m_game.engine.text_measure(), "Achievements",
                                                    FontSpec{"Marketing Script", std::min(36 * W / 535, 36 * H / 288)},
                                                    pale_lavender_letters));
    title->id = "goaltitle";
    title->x = W / 2;
    title->y = y;
    for (double x : {0.17 * W, 0.83 * W}) {
        auto icon = view.insert(std::make_shared<Image>("images/goals.png", 0.1 * H, 0.1 * H));
        icon->x = x;
        icon->y = y;
    }
}

void AchievementsOverlay::build_close(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const double side = close_button_side(m_game);
    auto close = make_close_button(m_game, view, 0.95 * W - side / 4, 0.05 * H + side / 4);
    close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

void AchievementsOverlay::show(Phase)
{
    const double W = m_game._W, H = m_game._H;
    // The last row ends at 0.23 H + 23 * 0.14 H + 0.07 H = 3.52 H. Twenty-five row heights give
    // 3.5 H, and 0.011 W adds the remaining 0.02 H or so on a 535 by 288 screen. A change to the
    // row height or the first row's position has to be carried over here.
    m_list->set_content_height(25 * row_height * H + 0.011 * W);
    const PlayerScores& p = m_game.stores.playerscores;
    for (int k = 1; k <= goal_count; ++k) {
        if (!reached(goals()[static_cast<std::size_t>(k - 1)], p))
            continue;
        Marks& marks = m_marks[static_cast<std::size_t>(k - 1)];
        marks.unreached->visible = false;
        marks.reached->visible = true;
    }
}

} // namespace fg
