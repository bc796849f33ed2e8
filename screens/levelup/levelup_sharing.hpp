// The level-up screen's outward links: the store page for rating the game, and sharing it
// on Twitter and on Facebook. None of them pays a reward. The listeners handed to the
// services outlive the screen, so they hold nothing of it.
#pragma once
#include "platform/engine.hpp"

namespace fg {

void rate_game(Engine& engine);
void tweet_game(Engine& engine);
void post_game_to_facebook(Engine& engine);

} // namespace fg
