// The main menu's Facebook post, the only one that pays: 1,000 credits when the clock
// is past `fbtimer`, which then moves a day ahead. A post made within the day is
// recorded and pays nothing.
#pragma once
#include "app/game.hpp"

#include <functional>

namespace fg {

inline constexpr std::int64_t share_reward = 1000;
inline constexpr std::int64_t share_interval = 86400;

// Starts the post. `on_paid` runs only when a post pays, after the credits are saved
// and `updatemainmenu` has shown the new balance: the menu empties its share label
// there. The post may finish after the menu was left, so `on_paid` must not rely on the
// menu's display still being there.
void share_from_menu(Game& game, std::function<void()> on_paid);

// The reward for a post made now; false when it is not yet due.
bool pay_share_reward(Game& game);

} // namespace fg
