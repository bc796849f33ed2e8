// Logging out: the empty user record is saved and the device forgets the account's
// backend session, so that nothing more is written in that account's name.
#pragma once
#include "app/game.hpp"

namespace fg {

void log_out(Game& game);

} // namespace fg
