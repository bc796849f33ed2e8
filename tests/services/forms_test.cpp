/*
 * Uses the login, feed, mail, text message and social panels as a player would: a test opens a
 * panel, taps its buttons through the stage, then checks the events heard, the texts shown and the
 * outward log. Each test first calls make, directly or through login, because that builds the
 * services it uses. Taps go through the fixture's hit test, so a hidden or covered button fails
 * the test.
 */
#include "platform/services/desktop/desktop_facebook.hpp"
#include "services_fixture.hpp"

using nlohmann::json;

namespace fg::test {
namespace {

class FormsTest : public ServicesTest {
protected:
    // Asks for the login but taps nothing, so the caller still has to answer the panel. The
    // listener given here also hears the later feed dialogs, as show_dialog takes none of its own.
    // A second call replaces the services of the first.
    void login(const json& settings = json::object())
    {
        make(settings);
        services.facebook->login("1234567890123456", {"publish_actions"}, hear());
    }

    // Every text shown under `id`, one string.
    std::string shown(const std::string& id)
    {
        // Stays empty when the id is not found, so a check that some text is absent needs another
        // beside it that finds text.
        std::string texts;
        if (DisplayObject* root = find(id)) {
            walk(*root, [&](DisplayObject& o) {
                // Objects that are not texts are passed over. The newline after each text keeps a
                // search from matching across two neighbours.
                if (auto* text = dynamic_cast<Text*>(&o))
                    texts += text->text() + "\n";
            });
        }
        return texts;
    }
};

TEST_F(FormsTest, FacebookLogInThenPost)
{
    login();
    EXPECT_EQ(logged("facebook").back()["permissions"], json::array({"publish_actions"}));
    ASSERT_TRUE(tap("fbloginok"));
    // The event is there as soon as the tap returns; the loop has not been advanced.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["type"], "session");
    EXPECT_EQ(heard[0]["phase"], "login");
    EXPECT_EQ(heard[0]["isError"], false);
    EXPECT_EQ(find("fbloginpanel"), nullptr);

    const json fields = {{"name", "Fennigold for Android"}, {"description", "Spin!"}, {"link", "https://x.invalid"}};
    services.facebook->show_dialog("feed", fields);
    EXPECT_EQ(logged("facebook").back()["fields"], fields);
    EXPECT_NE(shown("fbdialog").find("Fennigold for Android"), std::string::npos);
    ASSERT_TRUE(tap("fbpost"));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1]["type"], "dialog");
    EXPECT_EQ(heard[1]["response"], "fbconnect://success?post_id=" + std::string(DesktopFacebook::user_id) + "_1");
    EXPECT_EQ(find("fbdialog"), nullptr);
}

TEST_F(FormsTest, FacebookCancelsAndFailures)
{
    login();
    ASSERT_TRUE(tap("fblogincancel"));
    EXPECT_EQ(heard.back()["phase"], "loginCancelled");

    services.facebook->show_dialog("feed", {{"name", "n"}});
    ASSERT_TRUE(tap("fbcancel"));
    // A cancelled dialog also answers with "success"; what sets it apart from a real post is the
    // lack of post_id.
    EXPECT_EQ(heard.back()["response"], "fbconnect://success") << "the service's cancel answer";

    heard.clear();
    // Builds the services again with facebook set to fail. No panel opens this time, and the
    // failure is looked for only after the loop has run.
    login({{"standins", {{"fail", {"facebook"}}}}});
    EXPECT_EQ(find("fbloginpanel"), nullptr);
    loop.advance(17);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["phase"], "loginFailed");
    EXPECT_EQ(heard[0]["isError"], true);
}

TEST_F(FormsTest, MailFormShowsWhatWouldBeSent)
{
    make();
    const json options = {{"to", json::array()},
                          {"subject", "Play Fennigold!"},
                          {"body", "<html><body>I'm at level <b>12</b> &amp; rising</body></html>"},
                          {"isBodyHtml", true}};
    services.forms->show_mail(options);
    const auto popup = logged("popup").back();
    EXPECT_EQ(popup["type"], "mail");
    // The log keeps the options as given, tags included; only the panel shows them as plain text.
    EXPECT_EQ(popup["options"], options);
    const std::string texts = shown("mailpanel");
    EXPECT_NE(texts.find("Subject: Play Fennigold!"), std::string::npos);
    EXPECT_NE(texts.find("To: (none)"), std::string::npos);
    // Tags are dropped and entities decoded for display: "<b>12</b> &amp; rising" is shown as "12
    // & rising".
    EXPECT_NE(texts.find("I'm at level 12 & rising"), std::string::npos);
    EXPECT_EQ(texts.find("<b>"), std::string::npos);
    ASSERT_TRUE(tap("mailsend"));
    EXPECT_EQ(find("mailpanel"), nullptr);
}

TEST_F(FormsTest, TextMessageFormWrapsALongBodyInsideItsCard)
{
    make();
    const std::string body = "Come play Fennigold. Its free and really fun! I'm currently at level 1234 and have "
                             "$1,234,567 credits. Download it here https://example.invalid/d";
    services.forms->show_sms({{"to", json::array()}, {"body", body}});
    EXPECT_EQ(logged("popup").back()["type"], "sms");
    DisplayObject* panel = find("smspanel");
    ASSERT_NE(panel, nullptr);
    std::string joined;
    walk(*panel, [&](DisplayObject& o) {
        // Size 10 picks the body's lines out from the panel's other texts.
        if (auto* text = dynamic_cast<Text*>(&o); text && text->font().size == 10) {
            // The fixture's measure makes a size 10 character 5 units wide, so the limit of 0.8 *
            // 569 = 455.2 holds 91 characters. The body has more than 140 and cannot fit on one
            // line.
            EXPECT_LE(text->width(), width * 0.8) << text->text();
            // Puts back the space lost at each line break. The result equals the body only if
            // wrapping has lost, repeated or reordered no word.
            joined += (joined.empty() ? "" : " ") + text->text();
        }
    });
    EXPECT_EQ(joined, body);
    ASSERT_TRUE(tap("smscancel"));
    EXPECT_EQ(find("smspanel"), nullptr);
}

TEST_F(FormsTest, TwitterShareReportsTheAction)
{
    make();
    ASSERT_TRUE(services.forms->social_available("twitter"));
    const json options = {{"service", "twitter"}, {"message", "#vegas"}, {"image", "promo2.png"}, {"url", "u"}};
    services.forms->show_social(options, hear());
    EXPECT_EQ(logged("popup").back()["options"], options);
    ASSERT_TRUE(tap("socialsend"));
    EXPECT_EQ(heard, (std::vector<json>{
                         {{"name", "popup"}, {"type", "social"}, {"action", "sent"}, {"limitReached", false}}}));

    // With twitter set to fail, a caller can learn so beforehand, and a show that comes anyway
    // opens no panel.
    make({{"standins", {{"fail", {"twitter"}}}}});
    EXPECT_FALSE(services.forms->social_available("twitter"));
    services.forms->show_social(options, hear());
    EXPECT_EQ(find("socialpanel"), nullptr);
}

TEST_F(FormsTest, OpeningAnAddressIsLogged)
{
    make();
    services.forms->open_url("https://example.invalid/app");
    EXPECT_EQ(logged("url").back()["url"], "https://example.invalid/app");
}

} // namespace
} // namespace fg::test
