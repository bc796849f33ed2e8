// The player's progress sent to the cloud copy of a logged-in player: the Score object
// gets the jackpot to the cent (a half rounding up), the credits, the level progress and
// the level. Nothing is sent without a complete account; the answer is not looked at.
#pragma once
#include "app/game.hpp"

namespace fg {

void upload_progress(Game& game);

} // namespace fg
