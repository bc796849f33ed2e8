/*
 * Builds the leaderboard overlay and fills it from the backend's answers. The constructor loads
 * the records and starts the requests before any widget exists; create() then builds the parts.
 * Answers and widgets meet in m_board: it points weakly to the list and the submission line, and
 * it keeps the upload's outcome for a line that is not built yet. For a logged-in player who can
 * upload, the leaderboard is queried only after the upload is answered, and fill() turns the
 * resulting rows into cells. Positions and sizes are shares of the game's W and H.
 */
#include "online/leaderboard/highscores_overlay.hpp"

#include "app/score_fields.hpp"
#include "app/ui/close_button.hpp"
#include "app/stores/comma_value.hpp"
#include "app/stores/file_exists.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/services/parse/parse_settings.hpp"
#include "platform/widgets/button.hpp"

#include <algorithm>

namespace fg {

namespace {

const Fill gold_band{Color::rgb(0xff, 0xe2, 0x8a), Color::rgb(0xd9, 0xa5, 0x2b)};
const Fill dark_plum_band{Color::rgb(0x4b, 0x1a, 0x6e), Color::rgb(0x1e, 0x0a, 0x2b)};
const Fill pale_lavender_letters{Color::rgb(0xff, 0xff, 0xff), Color::rgb(0xd8, 0xc4, 0xf2)};
const Fill magenta_face{Color::rgb(0xff, 0x5c, 0xc0), Color::rgb(0xa0, 0x10, 0x60)};
const Fill magenta_pressed{Color::rgb(0xc0, 0x18, 0x78), Color::rgb(0x70, 0x08, 0x40)};
const Color darker_row = Color::rgb(0x1e, 0x0a, 0x2b, 0.85);
const Color lighter_row = Color::rgb(0x4b, 0x1a, 0x6e, 0.75);
const Color dark_plum = Color::rgb(0x2e, 0x10, 0x42);
const Color gold_light = Color::rgb(0xff, 0xe2, 0x8a);
const Color gold = Color::rgb(0xd9, 0xa5, 0x2b);
const Color lavender = Color::rgb(0xd8, 0xc4, 0xf2);
const Color white{1, 1, 1, 1};

// The columns' centres, of W: Rank, User, Level, Score.
constexpr double columns[] = {0.14, 0.40, 0.66, 0.83};
constexpr const char* headers[] = {"Rank", "User", "Level", "Score"};
constexpr double list_top = 0.445;  // of H
// A cell's text keeps this share of the distance to its nearer neighbour on each side.
constexpr double panel_left = 0.05, panel_right = 0.95;

// The text is centred on its column, so the nearer side limits both halves, and 8% is left free as
// a gap. Rank has 0.09 to the panel's edge and 0.13 towards User, which gives 2 * 0.09 * 0.92 =
// 0.1656 of W; User has 0.13 on both sides and gets 0.2392.
double column_width(std::size_t i)
{
    const double before = i == 0 ? columns[0] - panel_left : (columns[i] - columns[i - 1]) / 2;
    const double after = i == 3 ? panel_right - columns[3] : (columns[i + 1] - columns[i]) / 2;
    return 2 * std::min(before, after) * 0.92;
}
constexpr double row_height = 0.05; // of W
constexpr double number_cell = 0.19; // the widest level or score, of W

std::shared_ptr<Text> place_text(Group& view, TextMeasure& measure, const std::string& words, FontSpec font,
                                 Fill fill, double x, double y)
{
    auto text = view.insert(std::make_shared<Text>(measure, words, std::move(font), std::move(fill)));
    text->x = x;
    text->y = y;
    return text;
}

} // namespace

const std::string submitted_text = "Your score is submitted.";
const std::string not_sent_text = "Your score could not be sent.";

HighscoresOverlay::HighscoresOverlay(Game& game)
    : m_game(game), m_board(std::make_shared<Board>()),
      m_has_server(ParseSettings::from(game.engine.settings()).has_value())
{
    m_game.stores.load_playerscores();
    m_scores = m_game.stores.playerscores;
    // Must come before logged_in() is asked below, so that the choice rests on the saved record.
    reload_user();
    // Without an account server nothing is sent; the overlay says why instead.
    if (!m_has_server)
        return;
    if (m_game.stores.user.logged_in())
        submit_then_request();
    else
        request_leaderboard();
}

// Each path through here ends in one leaderboard request, also when the upload is impossible or
// fails, so the list does not depend on the player's own score being accepted.
void HighscoresOverlay::submit_then_request()
{
    const User& user = m_game.stores.user;
    if (!user.can_upload()) {
        // Without its Score object the account has nothing to send the score to.
        m_board->submission_text = not_sent_text;
        request_leaderboard();
        return;
    }
    std::weak_ptr<Board> board = m_board;
    m_game.engine.services().backend->update("Score", *user.scoreId, progress_fields(m_scores),
                                             [this, board](const BackendAnswer& answer) {
                                                 // The overlay holds the lasting reference to the
                                                 // board, so a failed lock means that the overlay is
                                                 // gone and its members must not be touched.
                                                 const auto alive = board.lock();
                                                 if (!alive)
                                                     return;
                                                 show_submission(*alive, answer.is_error ? not_sent_text : submitted_text);
                                                 request_leaderboard();
                                             });
}

// Works before and after create(): the text is stored first, for build_submission() to pick up,
// and a line that already exists is updated and made visible at once.
void HighscoresOverlay::show_submission(Board& board, const std::string& text)
{
    board.submission_text = text;
    if (const auto line = board.submission.lock()) {
        line->set_text(text);
        line->visible = true;
    }
}

// Without a saved file the user record in memory stays as it is.
void HighscoresOverlay::reload_user()
{
    Stores& s = m_game.stores;
    if (fileExists("user.json", s.documents_directory()))
        s.load_user();
}

// The callback captures no pointer to the overlay: it takes W by value, the engine's text measure
// by reference and the board weakly, which is also why fill() is static.
void HighscoresOverlay::request_leaderboard()
{
    TextMeasure& measure = m_game.engine.text_measure();
    const double W = m_game._W;
    std::weak_ptr<Board> board = m_board;
    m_game.engine.services().backend->query(
        "Score", {{"totalcredits", {{"$gte", 0}}}}, static_cast<int>(leaderboard_size),
        [board, &measure, W](const BackendAnswer& answer) {
            const auto alive = board.lock();
            const auto list = alive ? alive->list.lock() : nullptr;
            if (!list || answer.is_error)
                return;
            // An answer object without "results" counts as an empty leaderboard.
            fill(*list, leaderboard_rows(answer.result.value("results", nlohmann::json::array())), measure, W);
        });
}

// The user record is reloaded first because build_submission() chooses its widgets by the log-in
// state. The panel goes in before the parts that lie on it.
void HighscoresOverlay::create(Group& view)
{
    reload_user();
    build_panel(view);
    build_title(view);
    build_your_score(view);
    build_submission(view);
    build_header(view);
    build_list(view);
    if (!m_has_server)
        build_no_server_note(view);
}

void HighscoresOverlay::show(Phase phase)
{
    if (phase == Phase::will)
        reload_user();
}

void HighscoresOverlay::build_panel(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    // The frame is 0.01 of W larger than the panel image in both directions, so a gold edge of
    // 0.005 of W shows on each side: about 2.7 when W is 535.
    auto frame = view.insert(std::make_shared<RectShape>(0.91 * W, 0.9 * H + 0.01 * W, 0.025 * W));
    frame->id = "panel";
    frame->fill = gold_band;
    frame->x = W / 2;
    frame->y = H / 2;
    frame->on_touch = [](const TouchEvent&) { return true; };
    auto panel = view.insert(std::make_shared<Image>("images/buybg1.png", 0.9 * W, 0.9 * H));
    panel->x = W / 2;
    panel->y = H / 2;
}

void HighscoresOverlay::build_title(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const double y = 0.125 * H;
    auto band = view.insert(std::make_shared<RectShape>(0.9 * W, 0.15 * H, 0.02 * W));
    band->fill = dark_plum_band;
    band->stroke = gold;
    band->stroke_width = 1;
    band->x = W / 2;
    band->y = y;
    // The smaller of the two sizes is used, so the title fits its band on wide and narrow screens
    // alike. With W 640 and H 288 the width would allow 40.7, but the height holds it at 34.
    place_text(view, m_game.engine.text_measure(), "Highscores", {"Marketing Script", std::min(34 * W / 535, 34 * H / 288)},
               pale_lavender_letters, W / 2, y);
    // The icon's width follows from its height in the ratio 26 to 30: with H 300 it is 33 high and
    // 28.6 wide.
    for (double x : {0.33 * W, 0.67 * W}) {
        auto icon = view.insert(std::make_shared<Image>("images/trophy.png", 0.11 * H * 26 / 30, 0.11 * H));
        icon->x = x;
        icon->y = y;
    }
    const double side = close_button_side(m_game);
    // The panel's top right corner is at 0.95 of W and 0.05 of H; the button is placed a quarter
    // of its side inwards from there.
    auto close = make_close_button(m_game, view, 0.95 * W - side / 4, 0.05 * H + side / 4);
    close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

void HighscoresOverlay::build_your_score(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    TextMeasure& measure = m_game.engine.text_measure();
    const double y = 0.285 * H;
    auto label = place_text(view, measure, "Your Score:", {"MyriadPro-Semibold", 18 * W / 535}, lavender, 0.09 * W, y);
    label->anchor_x = 0;
    // The score starts where the measured label ends, plus a small gap, and may reach as far as
    // 0.55 of W, short of the submission texts. A label 0.18 of W wide puts the start at 0.09 +
    // 0.18 + 0.015 = 0.285 and leaves 0.265 of W.
    auto score = place_text(view, measure, comma_value(m_scores.totalcredits),
                            {"MyriadPro-Black", 20 * W / 535}, gold_light, label->x + label->width() + 0.015 * W, y);
    score->anchor_x = 0;
    score->fit_within(0.55 * W - score->x);
    score->id = "yourscore";
}

void HighscoresOverlay::build_submission(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    TextMeasure& measure = m_game.engine.text_measure();
    // Read once while building: it decides between the submission line and the log-in buttons. A
    // later change of the log-in state therefore needs the overlay to be built anew, as
    // show_account_state_anew() does.
    const bool in = m_game.stores.user.logged_in();
    // Empty until the server has answered the upload.
    auto submitted = place_text(view, measure, m_board->submission_text.value_or(""),
                                {"MyriadPro-Semibold", 15 * W / 535}, lavender, 0.72 * W, 0.285 * H);
    submitted->id = "submitted";
    submitted->visible = in && m_board->submission_text.has_value();
    m_board->submission = submitted;
    auto to_submit = place_text(view, measure, "To submit your score:", {"MyriadPro-Semibold", 11 * W / 535},
                                lavender, 0.72 * W, 0.235 * H);
    to_submit->id = "tosubmit";
    to_submit->visible = !in;
    const struct {
        const char* id;
        const char* label;
        double x;
    } buttons[] = {{"login", "Login", 0.645 * W}, {"register", "Register", 0.795 * W}};
    for (const auto& b : buttons) {
        Button::Look look;
        look.fill = magenta_face;
        look.pressed_fill = magenta_pressed;
        look.stroke = gold;
        look.stroke_width = 1;
        look.corner_radius = 0.035 * H;
        look.label = b.label;
        look.font = {"MyriadPro-Semibold", 13 * W / 535};
        auto button = view.insert(std::make_shared<Button>(measure, 0.13 * W, 0.07 * H, look));
        button->id = b.id;
        button->x = b.x;
        button->y = 0.315 * H;
        button->visible = !in;
        button->set_enabled(!in);
        // The button's id is also the name under which the overlay to open is registered.
        const std::string overlay = b.id;
        button->on_release = [this, overlay] { m_game.engine.scenes().show_overlay(overlay); };
    }
}

void HighscoresOverlay::build_header(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const double y = 0.405 * H;
    auto band = view.insert(std::make_shared<RectShape>(0.9 * W, 0.075 * H));
    band->fill = gold_band;
    band->x = W / 2;
    band->y = y;
    // The headers use the same column centres as the cells in fill(), so both move together when a
    // column is changed.
    for (std::size_t i = 0; i < 4; ++i)
        place_text(view, m_game.engine.text_measure(), headers[i], {"MyriadPro-Black", 14 * W / 535}, dark_plum,
                   columns[i] * W, y);
}

void HighscoresOverlay::build_list(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    // The list runs from 0.445 of H down to the panel's lower edge at 0.95, just below the header
    // band, which ends at 0.4425. Its height depends on H but the row height on W: with 535 by 288
    // it is about 145 high and shows some five rows of 26.75.
    auto list = view.insert(std::make_shared<ListView>(m_game.engine.loop(), 0.9 * W, (0.95 - list_top) * H,
                                                       row_height * W));
    list->id = "highscorelist";
    list->x = 0.05 * W;
    list->y = list_top * H;
    // This link is what lets an answer find the list; until it is set, request_leaderboard()'s
    // callback has nothing to fill.
    m_board->list = list;
}

void HighscoresOverlay::build_no_server_note(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    // Placed 0.1 of H below the top of the list, which stays empty as no request is sent.
    auto note = place_text(view, m_game.engine.text_measure(), "Scores need an account server.",
                           {"MyriadPro-Semibold", 15 * W / 535}, lavender, W / 2, (list_top + 0.1) * H);
    note->id = "noserver";
}

void HighscoresOverlay::fill(ListView& list, const std::vector<LeaderboardRow>& rows, TextMeasure& measure, double W)
{
    list.set_rows(static_cast<int>(rows.size()), [&](int index, Group& row, double width, double height) {
        const LeaderboardRow& r = rows[static_cast<std::size_t>(index)];
        auto shade = row.insert(std::make_shared<RectShape>(width, height));
        // Anchored at its corner, the shade covers the row from the row's own origin.
        shade->anchor_x = shade->anchor_y = 0;
        // Row 1 is odd, and darker.
        shade->fill = index % 2 == 0 ? darker_row : lighter_row;
        const std::string n = std::to_string(index + 1);
        const std::string cells[] = {r.rank, r.user, r.level, r.score};
        const char* ids[] = {"rank", "user", "level", "score"};
        for (std::size_t i = 0; i < 4; ++i) {
            // The columns are measured from the screen's left edge but the row starts at 0.05 of
            // W, so that offset is taken off: Rank at 0.14 lands at 0.09 of W inside the row.
            auto text = place_text(row, measure, cells[i], {"MyriadPro-Semibold", 13 * W / 535}, white,
                                   columns[i] * W - 0.05 * W, height / 2);
            // Names are cut rather than shrunk, so that every row of the list keeps one size.
            text->fit_within(column_width(i) * W, i == 1 ? 1.0 : 0.6);
            // The ids count from 1 like the ranks: the first row holds "rank1", "user1", "level1"
            // and "score1".
            text->id = ids[i] + n;
            // A long number is made smaller rather than spilling into the next column.
            if (i >= 2 && text->width() > number_cell * W)
                text->x_scale = text->y_scale = number_cell * W / text->width();
        }
    });
}

} // namespace fg
