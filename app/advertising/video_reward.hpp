// The rewarded video's listener: an error alert when a video cannot start, and the
// reward named by `adbonus` when a video has been watched to its end.
#pragma once
#include "app/game.hpp"

#include <nlohmann/json.hpp>

namespace fg {

// Vungle's events: {"type":"adStart","isError":bool} and
// {"type":"adView","isError":bool,"isCompletedView":bool}; any other event grants nothing.
// A completed view pays only for the video the shop asked for (`video_awaited`), once.
void on_video_event(Game& game, const nlohmann::json& event);

// Grants what `adbonus` names: five more minutes of double payouts or of lucky odds,
// or 100 credits per level. Any other value grants nothing.
void grant_video_reward(Game& game);

} // namespace fg
