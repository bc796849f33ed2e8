// The advertising set-up at start-up: the providers per platform with their listeners,
// the interstitial preload and the interstitial network; and the banner and interstitial
// fallbacks those listeners carry out.
#pragma once
#include "app/game.hpp"

#include <string>

namespace fg {

// The platform name under which the game runs on iOS; every other name is treated as Android.
inline constexpr const char* ios_platform_name = "iPhone OS";

bool is_ios(const Engine& engine);
// The provider that serves the banner: iAd on iOS, AdMob everywhere else.
std::string banner_provider(const Engine& engine);

void setup_advertising(Game& game);

} // namespace fg
