// Creating the player's Score object from the current progress for the account in the
// user record; the new object's id joins the record when the creation succeeds.
#pragma once
#include "app/game.hpp"

namespace fg {

void create_score(Game& game);

} // namespace fg
