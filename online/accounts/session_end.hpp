// A session the service no longer accepts: the player is logged out on this device and
// told once, with an alert, to log in again; an open screen that shows the account state
// is built anew, so that nothing claims the score is still submitted.
#pragma once
#include "app/game.hpp"

namespace fg {

// Listens to the backend for the whole run.
void watch_session_end(Game& game);
void end_of_session(Game& game);

} // namespace fg
