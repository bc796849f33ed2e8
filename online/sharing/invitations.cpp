/*
 * Builds the invitation texts and hands them to the platform's message and mail forms. The two
 * senders read level and credits from the player's scores, fetch the link through download_link
 * and pass all three to a text builder that touches no game state. Both builders use the same
 * phrases, so a change of wording reaches the text message and the e-mail alike.
 */
#include "online/sharing/invitations.hpp"

#include "app/stores/comma_value.hpp"
#include "online/sharing/shared_link.hpp"

namespace fg {

namespace {

// The invitation's words around the level, the credits and the link.
const std::string opening = "Come play Fennigold. Its free and really fun! I'm currently at level ";
const std::string middle = " and have $";
const std::string closing = " credits.";
const std::string link_intro = " Download it here ";

// One pass over the input, so the ampersands that the replacements bring in are not escaped a
// second time.
std::string html_escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string sms_invitation_text(int level, std::int64_t totalcredits, const std::optional<std::string>& download_link)
{
    return opening + std::to_string(level) + middle + comma_value(totalcredits) + closing +
           (download_link ? link_intro + *download_link : "");
}

std::string email_invitation_body(int level, std::int64_t totalcredits, const std::optional<std::string>& download_link)
{
    // Only the opening and the link are escaped; middle, closing and link_intro go in as they are
    // and must stay free of HTML's special characters.
    return "<html><body>" + html_escaped(opening) + "<b>" + std::to_string(level) + "</b>" + middle + "<b>" +
           comma_value(totalcredits) + "</b>" + closing + (download_link ? link_intro + html_escaped(*download_link) : "") +
           "</body></html>";
}

std::optional<std::string> download_link(Game& game)
{
    return shared_link(game, game.engine.platform_name() == "iPhone OS" ? "downloadLinkIos" : "downloadLinkOther");
}

void send_sms_invitation(Game& game)
{
    const PlayerScores& p = game.stores.playerscores;
    // array() makes "to" an empty list; plain braces would make it null.
    game.engine.services().forms->show_sms(
        {{"to", nlohmann::json::array()}, {"body", sms_invitation_text(p.level, p.totalcredits, download_link(game))}});
}

void send_email_invitation(Game& game)
{
    const PlayerScores& p = game.stores.playerscores;
    game.engine.services().forms->show_mail({{"to", nlohmann::json::array()},
                                             {"subject", email_invitation_subject},
                                             {"body", email_invitation_body(p.level, p.totalcredits, download_link(game))},
                                             {"isBodyHtml", true}});
}

} // namespace fg
