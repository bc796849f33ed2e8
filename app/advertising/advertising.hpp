// The advertising set-up at start-up: listeners, providers per platform, the interstitial
// preload and the interstitial network.
#pragma once
#include "app/game.hpp"

namespace fg {

void setup_advertising(Game& game);

} // namespace fg
