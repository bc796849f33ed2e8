// Registering a cloud account: the account becomes the user record's and a Score object
// is made from the current progress. Two different passwords send nothing. The outcome
// of the sign-up goes to `on_result` (true: registered); the Score's id joins the record
// when it comes, whether or not the overlay is still open.
#pragma once
#include "app/game.hpp"

#include <functional>
#include <string>

namespace fg {

enum class SignUpSent { sent, passwords_differ };

SignUpSent sign_up(Game& game, const std::string& username, const std::string& password,
                   const std::string& password_again, std::function<void(bool registered)> on_result);

} // namespace fg
