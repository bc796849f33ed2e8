// Every screen on display shapes from 4:3 to 21:9 and beyond them, with a long name and a
// twelve-digit credit: no two controls overlap, every control and text stays inside its
// panel and the screen, every button's label inside its button, nothing of a screen lies
// under the banner advertisement, and the turning bonus wheel is clear of the banner.
#include "platform/widgets/button.hpp"
#include "tests/machine/machine_fixture.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Edges in content units, with y growing downwards, so top is the smaller number.
struct Box {
    double left, top, right, bottom;
};

// Rectangles meet by a whole unit before they count as overlapping or sticking out.
constexpr double slack = 1;

// The driver reports an object by its centre: x 100 with width 40 spans 80 to 120.
Box box_of(const json& o)
{
    const double x = o["x"], y = o["y"], w = o["width"], h = o["height"];
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}
// Boxes that touch or share less than a unit pass: if a ends at 100 and b starts at 99, then 99 <
// 99 is false. A start at 98 counts as overlapping if the other axis overlaps too.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack && b.top < a.bottom - slack;
}
// The box on screen of a display object, as the driver reports it.
Box screen_box(const DisplayObject& o)
{
    const Rect r = o.local_bounds();
    const Affine world = o.world_transform();
    // Starts inside out, so that the first corner sets all four edges.
    Box b{1e18, 1e18, -1e18, -1e18};
    // All four corners are mapped, because under a rotation or a flip the top left corner need not
    // stay the top left one. The result is the upright box around them.
    for (Point corner : {Point{r.x, r.y}, Point{r.x + r.width, r.y}, Point{r.x, r.y + r.height},
                         Point{r.x + r.width, r.y + r.height}}) {
        const Point p = world.apply(corner);
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    }
    return b;
}
// Here the slack widens the outer box, so an edge may stick out by one unit and still pass.
bool inside(const Box& a, const Box& outer)
{
    return a.left >= outer.left - slack && a.right <= outer.right + slack && a.top >= outer.top - slack &&
           a.bottom <= outer.bottom + slack;
}

struct Screen {
    std::string name;
    // Controls, and the displays that must stay clear of them; the close button straddles its
    // panel's corner by design.
    std::vector<std::string> controls;
    std::vector<std::string> texts;
};

// Checks the screen the game is showing at the moment of the call. It only borrows the harness,
// which must outlive it, and leaves the taps and the waiting to the caller.
class Layout {
public:
    Layout(Harness& game, std::string size) : m_game(game), m_size(std::move(size)) {}

    void check(const Screen& screen)
    {
        const json state = m_game.state();
        const json& objects = state["objects"];
        const Box whole{0, 0, state["contentWidth"], state["contentHeight"]};
        // An id that is absent or invisible is skipped, not failed. That lets one list serve
        // several states of a screen, but a misspelt id would silently check nothing.
        const auto visible = [&](const std::string& id) { return objects.contains(id) && objects[id]["visible"] == true; };
        const std::string where = m_size + " " + screen.name + ": ";
        std::vector<std::string> controls, all;
        for (const auto& id : screen.controls)
            if (visible(id))
                controls.push_back(id), all.push_back(id);
        for (const auto& id : screen.texts)
            if (visible(id))
                all.push_back(id);
        // Each pair is compared once, and controls only: texts are left out because they may lie
        // on a control.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(box_of(objects[controls[i]]), box_of(objects[controls[j]])))
                    << where << controls[i] << " overlaps " << controls[j];
        for (const auto& id : all) {
            EXPECT_TRUE(inside(box_of(objects[id]), whole)) << where << id << " leaves the screen";
            if (visible("panel") && id != "close") {
                EXPECT_TRUE(inside(box_of(objects[id]), box_of(objects["panel"]))) << where << id << " leaves its panel";
            }
        }
        labels_inside_their_buttons(where);
        // Added only after the loop above, so the panel is held against the banner but not tested
        // as one of its own contents.
        if (visible("panel"))
            all.push_back("panel");
        if (visible("adbanner")) {
            for (const auto& id : all)
                EXPECT_FALSE(overlap(box_of(objects[id]), box_of(objects["adbanner"]))) << where << id << " is under the banner";
        }
    }

    // The turning wheel, ring and pin included, above the banner's strip.
    void wheel_clear_of_banner()
    {
        const json objects = m_game.state()["objects"];
        // Without a banner the checks below would have nothing to measure against, so the test
        // stops here.
        ASSERT_TRUE(objects.contains("adbanner")) << m_size;
        const Box banner = box_of(objects["adbanner"]);
        for (const char* id : {"wheel", "multiwheel", "ring"})
            if (objects.contains(id) && objects[id]["visible"] == true) {
                EXPECT_FALSE(overlap(box_of(objects[id]), banner)) << m_size << ": the " << id << " is under the banner";
                // Raising the wheel to clear the banner could push it over the upper edge, so that
                // edge is tested too.
                EXPECT_GE(box_of(objects[id]).top, -slack) << m_size << ": the " << id << " leaves the screen";
            }
    }

private:
    // Every label drawn in a visible button stays within the button.
    void labels_inside_their_buttons(const std::string& where)
    {
        // Labels are children of their buttons and are found by walking the display tree, so
        // buttons missing from the screen's lists are covered as well.
        walk(m_game.engine->stage().root(), [&](DisplayObject& o) {
            const auto* button = dynamic_cast<const Button*>(&o);
            if (!button || !button->effectively_visible() || button->label().empty())
                return;
            // Only direct children are looked at; a text nested deeper in a button would go
            // unchecked.
            for (const auto& child : button->children())
                if (dynamic_cast<const Text*>(child.get()) && child->effectively_visible()) {
                    EXPECT_TRUE(inside(screen_box(*child), screen_box(*button)))
                        << where << "the label \"" << button->label() << "\" of " << button->id << " leaves its button";
                }
        });
    }

    Harness& m_game;
    std::string m_size;
};

const Screen mainmenu{"mainmenu",
                      {"bonus", "play", "highscores", "achievements", "options", "buy", "facebook"},
                      {"credits", "levelnumber", "bonustitle", "bonuslabel", "sharelabel"}};
// Checked both before and after logging out, so it names the controls of either state; those not
// showing are skipped.
const Screen options{"options",
                     {"soundfx", "gamemusic", "notifications", "fb", "sms", "email", "rateus", "register", "login", "logout",
                      "info", "close"},
                     {"loggedinas", "username"}};
// Serves the login and the register form alike.
const Screen login{"login", {"username", "password", "password2", "go", "close"}, {"message"}};
const Screen achievements{"achievements", {"close"}, {"goaltitle", "goalheader"}};
const Screen highscores{"highscores", {"login", "register", "close"}, {"yourscore", "tosubmit", "submitted"}};
// The level badge is both a control and a text here. It is compared with the other controls once
// and merely goes through the remaining checks twice.
const Screen machine{"luckyslots",
                     {"spin", "betmax", "payline", "store", "options", "back", "levelbadge"},
                     {"win", "credit", "lines", "bet", "levelbadge"}};
const Screen shop{"shop", {"free1", "free2", "free3", "close"}, {"title1", "title2", "title3", "desc1", "desc2", "desc3"}};
const Screen levelup{"levelup", {"rateus", "twitter", "facebook", "close"}, {"levelnumber", "bonusamount", "notice"}};

// The parameter is the display's width and height.
class LayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // A player one spin short of level 13 with a long name and twelve digits of credits.
    Harness launch()
    {
        // The documents must be in the folder before the harness starts the game on it. The
        // progress of 0.99 makes the first spin of the test reach the next level.
        const auto dir = temp_dir();
        std::ofstream(dir / "playerscores.json")
            << R"({"progressive": 200000, "totalcredits": 123456789012, "levelprogress": 0.99, "level": 12})";
        std::ofstream(dir / "user.json") << R"({"id": "abc", "name": "Maximilian-Alexander-Wolfgang", "scoreId": "s1"})";
        auto settings = headless_options(dir);
        settings.display_width = GetParam().first;
        settings.display_height = GetParam().second;
        return Harness{settings};
    }
    // Taps and then gives the screen 400 ms to settle, so that boxes are not measured in the
    // middle of a transition. It serves for closing too.
    static void open(Harness& game, const std::string& id)
    {
        game.tap(id);
        game.advance(400);
    }
};

TEST_P(LayoutTest, EveryScreenKeepsItsControlsApartInsideAndClearOfTheBanner)
{
    Harness game = launch();
    Layout layout(game, std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second));
    game.advance(500);
    layout.check(mainmenu);
    open(game, "options");
    layout.check(options);
    // Logging out brings the login and register buttons into reach, which the loop below needs.
    open(game, "logout");
    layout.check(options);
    // Each round ends with the options open again, because the next form is reached from there;
    // the last round leaves them open for the close that follows.
    for (const char* form : {"login", "register"}) {
        open(game, form);
        // Much longer than the field is likely to hold, to see that typed text does not widen it
        // beyond the panel.
        game.ok({{"cmd", "type"}, {"id", "username"}, {"text", "Maximilian-Alexander-Wolfgang-Amadeus-Mozart"}});
        layout.check(login);
        open(game, "close");
        open(game, "options");
    }
    open(game, "close");
    open(game, "achievements");
    layout.check(achievements);
    open(game, "close");
    open(game, "highscores");
    layout.check(highscores);
    open(game, "close");

    open(game, "play");
    // Together with the 400 ms in open, the machine gets 4 seconds before it is measured.
    game.advance(3600);
    layout.check(machine);
    open(game, "store");
    layout.check(shop);
    open(game, "close");
    open(game, "options");
    layout.check(options);
    open(game, "close");
    game.tap("spin");
    game.advance(3000);
    // The later steps close this overlay, so the test cannot go on if the spin brought no new
    // level.
    ASSERT_EQ(game.state()["overlay"], "levelup");
    layout.check(levelup);
    open(game, "close");

    // The wheel bonus: the wheel in sight while it turns.
    game.advance(2000);
    // An interstitial may or may not appear at this point. If it does, it has to be closed before
    // the machine can be played.
    if (game.state()["objects"].contains("interstitialclose"))
        game.tap("interstitialclose");
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
    // The bell's length is read from the audio and not written down, so the wait still fits if the
    // sound is replaced.
    game.advance(2900 + game.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
    if (game.state()["objects"].contains("interstitialclose"))
        game.tap("interstitialclose");
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(4000);
    // Confirms that the wheel is really in play; otherwise its objects might be absent and the
    // check below would pass without looking at them.
    ASSERT_EQ(game.state()["machine"]["state"], "wheel");
    layout.wheel_clear_of_banner();
}

// 1024x768 is 4:3 and 2560x1080 about 21:9. Beyond them lie 1200x1000, squarer at 6:5, and
// 5120x1440, wider at 32:9. Sizes of equal shape, such as 1024x768 and 2048x1536, differ in scale
// only.
INSTANTIATE_TEST_SUITE_P(Displays, LayoutTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{2048, 1536}, std::pair{1136, 640},
                                           std::pair{1920, 1080}, std::pair{2436, 1125}, std::pair{2532, 1170},
                                           std::pair{2560, 1080}, std::pair{5120, 1440}, std::pair{1200, 1000},
                                           std::pair{800, 600}, std::pair{480, 320}),
                         [](const auto& info) {
                             // Joined by an x because GoogleTest accepts only letters, digits and
                             // underscores in these names.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
} // namespace fg
