// The outward links offered by the level-up and options overlays; none of them pays or
// changes the player's records. The Facebook post records its Shares object like every
// post; the Twitter dialog's result is only logged.
#pragma once
#include "app/game.hpp"

namespace fg {

void share_on_facebook(Game& game);
// Only where the platform can show its Twitter dialog (`forms->social_available("twitter")`).
void share_on_twitter(Game& game);
// Opens the game's store page, the same on every platform.
void rate_us(Game& game);

} // namespace fg
