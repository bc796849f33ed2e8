// Invitations by text message and by e-mail, quoting the player's level and credits and
// ending in the download link of the platform: the iOS link on iOS, the other link
// everywhere else. Neither asks whether the form is available or hears its result.
#pragma once
#include "app/game.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace fg {

std::string sms_invitation_text(int level, std::int64_t totalcredits, const std::optional<std::string>& download_link);
// An HTML document: the text of the message with the level and the credits in bold.
std::string email_invitation_body(int level, std::int64_t totalcredits, const std::optional<std::string>& download_link);
inline const std::string email_invitation_subject = "Play Fennigold!";

std::optional<std::string> download_link(Game& game);
void send_sms_invitation(Game& game);
void send_email_invitation(Game& game);

} // namespace fg
