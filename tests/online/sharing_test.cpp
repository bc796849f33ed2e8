// The Facebook post and its daily reward, the Twitter share, the invitations and the
// store-page link.
#include "app/stores/comma_value.hpp"
#include "online/sharing/invitations.hpp"
#include "online/sharing/menu_share.hpp"
#include "online/sharing/outward_links.hpp"
#include "online/sharing/post_address.hpp"
#include "platform/services/desktop/desktop_facebook.hpp"
#include "tests/online/online_fixture.hpp"

namespace fg::testing {
namespace {

// It ends in a slash because the user id is appended straight to it, and it serves both as the
// `facebookWebBase` setting and as the start of every expected post address.
const std::string web_base = "https://www.facebook.com/";

// The settings name a different download link for each platform, so a test can tell which one was
// picked: "iPhone OS" takes `downloadLinkIos` and "Android" takes `downloadLinkOther`. The second
// link holds an ampersand on purpose, because the mail body must escape it while the text message
// must not.
EngineOptions sharing_options(const std::filesystem::path& dir, const std::string& platform = "Android")
{
    EngineOptions options = headless_options(dir);
    options.platform_name = platform;
    options.settings["facebook"]["appId"] = "1234567890123456";
    options.settings["links"] = {{"storePageLink", "https://store.example/fennigold"},
                                 {"downloadLinkIos", "https://dl.example/i"},
                                 {"downloadLinkOther", "https://dl.example/a?x=1&y=2"},
                                 {"facebookWebBase", web_base}};
    return options;
}

void facebook(Harness& game, const json& event) { game.ok({{"cmd", "service"}, {"name", "facebook"}, {"event", event}}); }

// Log-in and feed dialog answered as the service answers them.
void post(Harness& game, const std::string& response)
{
    // The log-in has to be answered before the dialog, since the game opens the feed dialog only
    // once the session has logged in; a failed or cancelled log-in leaves no dialog event in the
    // log.
    facebook(game, {{"type", "session"}, {"phase", "login"}, {"name", "fbconnect"}, {"isError", false},
                    {"didComplete", true}});
    facebook(game, {{"type", "dialog"}, {"response", response}, {"name", "fbconnect"}, {"isError", false},
                    {"didComplete", true}});
    // The game runs on a little so that what follows from the answer, such as the backend record
    // and the reward, has happened before a test looks.
    game.advance(50);
}

// Picks the URL out of each backend creation of class "Shares", in log order. With no such
// creation it gives an empty array and not null, so callers can test `empty()` or compare with a
// list.
json shares(const json& log)
{
    json urls = json::array();
    for (const auto& e : events_of(log, "backend", "create"))
        if (e["class"] == "Shares")
            urls.push_back(e["fields"]["URL"]);
    return urls;
}

TEST(SharingTest, ThePostAddressComesFromTheLastEqualsAndUnderscore)
{
    // The id is what follows the last equals sign, and the last underscore in it parts the user
    // from the post. In "a=b_c=100004815162342_7" the earlier "=" and "_" are therefore passed
    // over, which leaves user 100004815162342 and post 7. No address comes out when the underscore
    // or the equals sign is missing, or when a part holds anything like "3/../4", which would
    // change the path of the address.
    const struct {
        std::string response;
        std::optional<std::string> address;
    } cases[] = {
        {"fbconnect://success?post_id=123_456", web_base + "123/posts/456"},
        {"=123_456", web_base + "123/posts/456"},
        {"a=b_c=100004815162342_7", web_base + "100004815162342/posts/7"},
        {"fbconnect://success?post_id=123456", std::nullopt},
        {"post_id_123_456", std::nullopt},
        {"x=12_3/../4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(post_address(web_base, c.response), c.address) << c.response;
    // An empty response and a bare success address both count as cancelled; it takes a post id in
    // the response to make it a real post.
    EXPECT_TRUE(feed_dialog_cancelled(""));
    EXPECT_TRUE(feed_dialog_cancelled("fbconnect://success"));
    EXPECT_FALSE(feed_dialog_cancelled("fbconnect://success?post_id=1_2"));
}

TEST(SharingTest, TheMenuPostPaysOnceADayAndNotInTheSecondOfTheTimer)
{
    const auto dir = temp_dir();
    Harness game{sharing_options(dir)};
    Game& g = game.game();
    int paid = 0;
    // Counting the calls of the callback shows whether the menu was told of a payment, apart from
    // the credits themselves, so the two can be checked against each other.
    const auto share = [&](const std::string& response) {
        share_from_menu(g, [&] { ++paid; });
        post(game, response);
    };
    // The clock and the balance are read before the first post, because the timer must come out at
    // exactly `start` + 86400, one day in seconds, and the balance at exactly 1000 more.
    const std::int64_t start = g.engine.clock().now();
    const std::int64_t credits = g.stores.playerscores.totalcredits;
    // Reading the log also empties it: each call returns just the entries since the call before.
    // This one throws away what starting the game has logged.
    game.log();

    share("fbconnect://success?post_id=123_456");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(g.stores.playerscores.totalcredits, credits + 1000);
    EXPECT_EQ(g.stores.fbtimer, start + 86400);
    EXPECT_EQ(read_document(dir, "fbtimer.json"), start + 86400);
    EXPECT_EQ(read_document(dir, "playerscores.json")["totalcredits"], credits + 1000);
    EXPECT_EQ(game.text("credits"), comma_value(credits + 1000)) << "the menu shows the new balance";
    // Kept in a variable because a second call would no longer return these entries, and several
    // checks below need them.
    json log = game.log();
    EXPECT_EQ(shares(log), json({web_base + "123/posts/456"}));
    const json facebook_calls = events_of(log, "facebook");
    // This has to stop the test on failure, since the lines after it index the log-in as entry 0
    // and the feed dialog as entry 1.
    ASSERT_EQ(facebook_calls.size(), 2u);
    EXPECT_EQ(facebook_calls[0]["appId"], "1234567890123456");
    EXPECT_EQ(facebook_calls[0]["permissions"], json({"publish_actions"}));
    EXPECT_EQ(facebook_calls[1]["fields"],
              json({{"name", "Fennigold for Android"},
                    {"description", "Experience the Fennigold now with a Wheel Bonus right on your Android device! "
                                    "Download now for free."},
                    {"link", "https://store.example/fennigold"}}));
    EXPECT_TRUE(console_has(log, "facebook: fbconnect isError false didComplete true type dialog"));
    EXPECT_TRUE(console_has(log, "facebook: response fbconnect://success?post_id=123_456"));

    // The post id differs from the first one, so this is a new post and not a repeat; it is
    // recorded like the first, and only the payment is held back by the timer.
    share("fbconnect://success?post_id=123_457");
    EXPECT_EQ(paid, 1) << "within the day";
    EXPECT_EQ(shares(game.log()).size(), 1u) << "still recorded";

    // Sleeps for what is left of the day and not for a full 86400, as the clock may have moved
    // during the posts above. The assertion after it guards the boundary case: the clock must
    // stand exactly on the timer for the next share to mean anything.
    game.sleep(start + 86400 - g.engine.clock().now());
    ASSERT_EQ(g.engine.clock().now(), g.stores.fbtimer);
    share("=123_458");
    EXPECT_EQ(paid, 1) << "in the very second of the timer";
    EXPECT_EQ(g.stores.playerscores.totalcredits, credits + 1000);

    // The reward needs a clock strictly past the timer: at `start` + 86400 nothing is paid, at
    // `start` + 86401 the second 1000 credits arrive.
    game.sleep(1);
    share("=123_459");
    EXPECT_EQ(paid, 2) << "one second later";
    EXPECT_EQ(g.stores.playerscores.totalcredits, credits + 2000);
}

TEST(SharingTest, ACancelledOrFailedPostRecordsAndPaysNothing)
{
    const auto dir = temp_dir();
    Harness game{sharing_options(dir)};
    Game& g = game.game();
    int paid = 0;
    // Both forms of a cancelled dialog go through the whole flow here, log-in included, so the
    // cancellation is noticed at the response and not earlier.
    for (const char* response : {"", "fbconnect://success"}) {
        share_from_menu(g, [&] { ++paid; });
        post(game, response);
        const json log = game.log();
        EXPECT_TRUE(console_has(log, "CANCELLED")) << response;
        EXPECT_TRUE(shares(log).empty());
    }
    // When the log-in itself does not succeed the flow ends there, so no dialog may be requested
    // and no response event is sent.
    for (const char* phase : {"loginFailed", "loginCancelled"}) {
        share_from_menu(g, [&] { ++paid; });
        facebook(game, {{"type", "session"}, {"phase", phase}});
        EXPECT_TRUE(events_of(game.log(), "facebook", "dialog").empty()) << phase;
    }
    EXPECT_EQ(paid, 0);
    // The timer stays at 0 and its file is not written, so an attempt that came to nothing does
    // not use up the day's reward.
    EXPECT_EQ(g.stores.fbtimer, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "fbtimer.json"));
}

TEST(SharingTest, PostsFromTheOtherScreensAreRecordedButNeverPay)
{
    const auto dir = temp_dir();
    Harness game{sharing_options(dir)};
    Game& g = game.game();
    // A copy and not a reference, so that the balance before the posts survives for the comparison
    // at the end.
    const PlayerScores before = g.stores.playerscores;
    share_on_facebook(g);
    post(game, "fbconnect://success?post_id=1_2");
    // The desktop's own dialogs answer in the service's form.
    share_on_facebook(g);
    game.advance(50);
    game.tap("fbloginok");
    game.advance(50);
    game.tap("fbpost");
    game.advance(50);
    // The first address comes from the event sent by hand, the second from the desktop's log-in
    // and post buttons, which shows that both ways end in the same record. A braced list of plain
    // strings becomes a JSON array, the form that `shares` returns.
    EXPECT_EQ(shares(game.log()), json({web_base + "1/posts/2",
                                        web_base + DesktopFacebook::user_id + "/posts/1"}));
    EXPECT_EQ(g.stores.playerscores.totalcredits, before.totalcredits);
    EXPECT_FALSE(std::filesystem::exists(dir / "fbtimer.json"));
}

TEST(SharingTest, InvitationsQuoteTheLevelPlainAndTheCreditsWithCommas)
{
    // The level has four digits so that the difference shows: with the rule for credits it would
    // read 1,234, but it must stay 1234.
    EXPECT_EQ(sms_invitation_text(1234, 1234567, "https://dl.example/a"),
              "Come play Fennigold. Its free and really fun! I'm currently at level 1234 and have $1,234,567 "
              "credits. Download it here https://dl.example/a");
    for (const std::string platform : {"iPhone OS", "Android"}) {
        const auto dir = temp_dir();
        // The scores must be on disk before the Harness is built, because the game takes its level
        // and credits from them when it starts.
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000}, {"totalcredits", 1234567}, {"levelprogress", 0}, {"level", 1234}});
        Harness game{sharing_options(dir, platform)};
        game.log();
        send_sms_invitation(game.game());
        send_email_invitation(game.game());
        const json popups = events_of(game.log(), "popup");
        ASSERT_EQ(popups.size(), 2u);
        const bool ios = platform == "iPhone OS";
        const std::string link = ios ? "https://dl.example/i" : "https://dl.example/a?x=1&y=2";
        EXPECT_EQ(popups[0]["type"], "sms");
        EXPECT_EQ(popups[0]["options"], json({{"to", json::array()}, {"body", sms_invitation_text(1234, 1234567, link)}}));
        EXPECT_EQ(popups[1]["type"], "mail");
        EXPECT_EQ(popups[1]["options"]["to"], json::array());
        EXPECT_EQ(popups[1]["options"]["subject"], "Play Fennigold!");
        EXPECT_EQ(popups[1]["options"]["isBodyHtml"], true);
        // The body is HTML, so the ampersand of the download link has to appear as `&amp;` here,
        // while the text message above carries the same link unchanged. The numbers are set in
        // bold, with the dollar sign left outside the tag.
        EXPECT_EQ(popups[1]["options"]["body"],
                  "<html><body>Come play Fennigold. Its free and really fun! I'm currently at level <b>1234</b> and "
                  "have $<b>1,234,567</b> credits. Download it here " +
                      std::string(ios ? "https://dl.example/i" : "https://dl.example/a?x=1&amp;y=2") +
                      "</body></html>");
    }
}

TEST(SharingTest, TwitterAndRateUsReachTheirServicesWithTheStorePage)
{
    Harness game{sharing_options(temp_dir())};
    game.log();
    rate_us(game.game());
    share_on_twitter(game.game());
    // The event gives no limit, and the console line checked below still reads "limitReached
    // false", so an absent field counts as false.
    game.ok({{"cmd", "service"}, {"name", "twitter"}, {"event", {{"action", "sent"}}}});
    const json log = game.log();
    EXPECT_EQ(events_of(log, "url").at(0)["url"], "https://store.example/fennigold");
    EXPECT_EQ(events_of(log, "popup").at(0)["options"],
              json({{"service", "twitter"},
                    {"message", "Check out this fun slot machine game for Android Download for free #vegas #slots "
                                "#casino"},
                    {"image", "promo2.png"},
                    {"url", "https://store.example/fennigold"}}));
    EXPECT_TRUE(console_has(log, "twitter: popup type social action sent limitReached false"));
}

TEST(SharingTest, AMissingLinkIsNeverSharedItsWordsGoAndItIsLoggedOnce)
{
    auto options = sharing_options(temp_dir());
    // This replaces the whole links object. The store page link is absent and the download link is
    // an empty string, and both must be treated as missing; the Facebook web base stays, as the
    // post below still needs it.
    options.settings["links"] = {{"facebookWebBase", web_base}, {"downloadLinkOther", ""}};
    Harness game{options};
    game.log();
    // A second round is what can catch a note that is logged again at each use.
    for (int twice = 0; twice < 2; ++twice) {
        rate_us(game.game());
        share_on_twitter(game.game());
        game.ok({{"cmd", "service"}, {"name", "twitter"}, {"event", {{"action", "cancelled"}}}});
        send_sms_invitation(game.game());
        send_email_invitation(game.game());
    }
    share_on_facebook(game.game());
    post(game, "fbconnect://success?post_id=1_2");
    const json log = game.log();
    EXPECT_TRUE(events_of(log, "url").empty()) << "Rate Us opens nothing";
    const json popups = events_of(log, "popup");
    // Each round opens three popups, in the order tweet, text message, mail, which makes six; Rate
    // Us adds none. The first three are examined below.
    ASSERT_EQ(popups.size(), 6u);
    EXPECT_EQ(popups[0]["options"],
              json({{"service", "twitter"},
                    {"message", "Check out this fun slot machine game for Android #vegas #slots #casino"},
                    {"image", "promo2.png"}}));
    // Nothing was stored beforehand, so these are a new player's figures: level 1 and 2,000
    // credits. Without a link the text ends after "credits." and drops the whole download
    // sentence.
    EXPECT_EQ(popups[1]["options"]["body"], sms_invitation_text(1, 2000, std::nullopt));
    EXPECT_TRUE(popups[1]["options"]["body"].get<std::string>().ends_with("$2,000 credits."));
    EXPECT_TRUE(popups[2]["options"]["body"].get<std::string>().ends_with("credits.</body></html>"));
    const json dialogs = events_of(log, "facebook", "dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0]["fields"].contains("link"));
    EXPECT_EQ(dialogs[0]["fields"]["description"],
              "Experience the Fennigold now with a Wheel Bonus right on your Android device!");
    // Each comparison adds 0 or 1. Rate Us, Twitter and Facebook all lack the same store page
    // link, yet together they may leave just one note, and so may the text message and the mail
    // for the download link.
    int store_notes = 0, download_notes = 0;
    for (const auto& e : events_of(log, "console")) {
        store_notes += e["line"] == "no storePageLink in the settings: shared without it";
        download_notes += e["line"] == "no downloadLinkOther in the settings: shared without it";
    }
    EXPECT_EQ(store_notes, 1);
    EXPECT_EQ(download_notes, 1);
}

TEST(SharingTest, TheShippedSettingsCarryEveryLinkThatIsShared)
{
    Harness game{temp_dir()};
    for (const char* key : {"storePageLink", "downloadLinkIos", "downloadLinkOther"})
        EXPECT_TRUE(game.game().engine.settings()["links"].value(key, "").starts_with("https://")) << key;
}

} // namespace
} // namespace fg::testing
