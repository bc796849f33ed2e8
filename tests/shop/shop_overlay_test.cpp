/*
 * Opens the shop over a test game and checks its effects on the rest: the current ad provider, the
 * records and documents, the sounds and the ad calls. Opening makes the video provider current,
 * and leaving by either tested way brings the platform's banner provider back. Tests call
 * game.log() and drop the result just before the step they judge, so that the next call returns
 * that step's events alone.
 */
#include "tests/shop/shop_fixture.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

using nlohmann::json;
using testing::events_of;
using testing::Harness;
using testing::headless_options;
using testing::open_shop;
using testing::saved_documents;
using testing::start;
using testing::temp_dir;
using testing::write_json;

struct PlatformCase {
    std::string platform;
    std::string banner_provider;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PlatformCase. Failures then name the platform instead of dumping the object's bytes.
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.platform; }

class ShopProviderTest : public ::testing::TestWithParam<PlatformCase> {
protected:
    Harness make()
    {
        auto options = headless_options(temp_dir());
        // Has to be set before the Harness is built from these options, since the expected banner
        // provider depends on the platform.
        options.platform_name = GetParam().platform;
        return Harness{options};
    }
};

TEST_P(ShopProviderTest, TheVideoProviderIsCurrentWhileShownAndTheBannerProviderAgainAfterClose)
{
    Harness game = make();
    AdsService& ads = *game.game().engine.services().ads;
    open_shop(game);
    EXPECT_EQ(ads.current(), "vungle");
    game.log();
    game.tap("close");
    EXPECT_EQ(ads.current(), GetParam().banner_provider);
    const json events = game.log();
    const auto sounds = events_of(events, "sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["file"], "sounds/overlay.mp3");
    // Closing saves these two documents, in this order, and no others.
    EXPECT_EQ(saved_documents(events), (std::vector<std::string>{"upgradetime.json", "luckytime.json"}));
    // Provider, sound and saves are already settled at the tap; the overlay itself is checked only
    // after time to leave the screen.
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], nullptr);
}

// Does nothing when created, so a change of provider in the test below comes from the shop's
// leaving.
class OtherOverlay final : public Scene {
public:
    void create(Group&) override {}
};

TEST_P(ShopProviderTest, AShopReplacedByAnotherOverlayAlsoGivesTheBannerBack)
{
    Harness game = make();
    game.game().engine.scenes().register_scene("other", [] { return std::make_unique<OtherOverlay>(); });
    open_shop(game);
    // The close button is never tapped here, so giving the banner back must not depend on its
    // handler.
    game.game().engine.scenes().show_overlay("other");
    EXPECT_EQ(game.game().engine.services().ads->current(), GetParam().banner_provider);
}

// Cases are named by provider because "iPhone OS" contains a space, which GoogleTest does not
// allow in a test name.
INSTANTIATE_TEST_SUITE_P(Platforms, ShopProviderTest,
                         ::testing::Values(PlatformCase{"iPhone OS", "iads"}, PlatformCase{"Android", "admob"}),
                         [](const auto& info) { return info.param.banner_provider; });

TEST(ShopOverlayTest, ClosingIsSilentWithSoundEffectsOff)
{
    Harness game{temp_dir()};
    game.game().stores.gamesettings.SoundFX = false;
    open_shop(game);
    game.log();
    game.tap("close");
    EXPECT_TRUE(events_of(game.log(), "sound").empty());
}

TEST(ShopOverlayTest, OpeningRereadsTheScoresAndBoostsFromTheirDocuments)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.advance(1000);
    // Written behind the game's back, as another copy of the records would be.
    write_json(dir / "playerscores.json", {{"totalcredits", 5000}, {"level", 3}});
    // The finish time is 101 s after the start and the game has run for 1 s, so 100 s remain. The
    // stored 7 would show up in the record if it were simply copied.
    write_json(dir / "upgradetime.json", {{"doublefinishtime", start + 101}, {"doubleremainingtime", 7}});
    open_shop(game);
    const json r = game.records();
    EXPECT_EQ(r["playerscores"]["totalcredits"], 5000);
    EXPECT_EQ(r["playerscores"]["level"], 3);
    EXPECT_EQ(r["upgradetime"]["doubleremainingtime"], 100) << "recomputed from the finish time";
}

TEST(ShopOverlayTest, EveryFreeButtonNamesItsRewardAndAsksForAVideoWithoutRotation)
{
    Harness game{temp_dir()};
    open_shop(game);
    const std::vector<std::pair<std::string, std::string>> rows = {{"free1", "double"}, {"free2", "coins"},
                                                                   {"free3", "lucky"}};
    for (const auto& [button, reward] : rows) {
        game.log();
        game.tap(button);
        // The reward is already named at the tap, before the video has ended.
        EXPECT_EQ(game.game().adbonus, reward);
        const auto calls = events_of(game.log(), "ad");
        ASSERT_EQ(calls.size(), 1u) << button;
        EXPECT_EQ(calls[0]["provider"], "vungle");
        EXPECT_EQ(calls[0]["type"], "interstitial");
        EXPECT_EQ(calls[0]["options"], (json{{"isAutoRotation", false}}));
        // Gives the video time to open, so that its skip button is there to tap.
        game.advance(100);
        game.tap("videoskip"); // back to the shop for the next row
        game.advance(100);
        // Skipping the video must leave the offer usable, so the button can be tapped again.
        EXPECT_TRUE(game.object(button)["enabled"]);
    }
}

} // namespace
} // namespace fg
