// Reconciling the local progress with the cloud's Score object after a log-in, decided
// on the jackpot alone: the larger jackpot wins with all four progress fields, and a
// cloud object that lacks any of them takes the local values.
#pragma once
#include "app/game.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace fg {

struct CloudProgress {
    double progressive = 0;
    std::int64_t totalcredits = 0;
    double levelprogress = 0;
    int level = 1;
};

enum class Reconciliation { upload_local, take_cloud, keep };

// The four progress fields of a Score object, when it holds all of them as numbers.
std::optional<CloudProgress> cloud_progress(const nlohmann::json& score);
// The local jackpot is compared at the cent, the only precision the cloud keeps: a
// player who uploaded and came back unchanged is equal, not "larger".
Reconciliation reconcile(const PlayerScores& local, const std::optional<CloudProgress>& cloud);
// Decides and acts: uploads the local progress to the user record's Score, or takes
// the cloud's into `playerscores`, saves it and refreshes the menu's and the machine's
// displays.
void reconcile_with_cloud(Game& game, const nlohmann::json& score);

} // namespace fg
