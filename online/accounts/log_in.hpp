// Logging in to a cloud account: the account becomes the user record's, then its Score
// object is found and the local progress reconciled with it. The outcome of the log-in
// itself goes to `on_result` (true: logged in); the rest of the flow needs no screen and
// goes on after the overlay that started it was closed.
#pragma once
#include "app/game.hpp"

#include <functional>
#include <string>

namespace fg {

void log_in(Game& game, const std::string& username, const std::string& password,
            std::function<void(bool logged_in)> on_result);

} // namespace fg
