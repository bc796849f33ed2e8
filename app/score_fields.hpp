// The fields of a player's Score object in the cloud: the four progress fields, with the
// jackpot to the cent (a half rounding up) since the cloud copy keeps no finer amount,
// and at creation also the account's name and id.
#pragma once
#include "app/stores/records.hpp"

#include <nlohmann/json.hpp>

namespace fg {

double rounded_progressive(double progressive);
nlohmann::json progress_fields(const PlayerScores& playerscores);
// Needs `user` to hold a name and an id.
nlohmann::json new_score_fields(const PlayerScores& playerscores, const User& user);

} // namespace fg
