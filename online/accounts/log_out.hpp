// Logging out: the empty user record is saved and the device forgets the account's
// backend session, so that nothing more is written in that account's name.
#pragma once
#include "app/game.hpp"

namespace fg {

void log_out(Game& game);
// The open overlay, when it shows the account state (options, high scores), built anew.
void show_account_state_anew(Game& game);

} // namespace fg
