#include "online/contract/reconcile.hpp"

#include "app/progress_upload.hpp"
#include "app/score_fields.hpp"

#include <cmath>

namespace fg {

namespace {

// A progress field that the game can hold: a number in the range of its record field.
// Anything else (the server's 0 for a field never written among them) counts as absent,
// so that the local progress is kept and uploaded rather than replaced by it.
std::optional<double> number(const nlohmann::json& score, const char* key, double low, double high)
{
    const auto value = score.find(key);
    if (value == score.end() || !value->is_number())
        return std::nullopt;
    const double n = value->get<double>();
    if (!std::isfinite(n) || n < low || n > high)
        return std::nullopt;
    return n;
}

void take(Game& game, const CloudProgress& cloud)
{
    // Credits still being counted belong to the progress being replaced.
    if (game.credits.running())
        game.credits.settle();
    PlayerScores& p = game.stores.playerscores;
    p.progressive = cloud.progressive;
    p.totalcredits = cloud.totalcredits;
    p.levelprogress = cloud.levelprogress;
    p.level = cloud.level;
    game.stores.save_playerscores();
    game.updatemainmenu();
    game.updatescores();
}

} // namespace

std::optional<CloudProgress> cloud_progress(const nlohmann::json& score)
{
    if (!score.is_object())
        return std::nullopt;
    constexpr double most = 1e15;
    const auto progressive = number(score, "progressive", 0, most);
    const auto totalcredits = number(score, "totalcredits", 0, most);
    const auto levelprogress = number(score, "levelprogress", 0, std::nextafter(1.0, 0.0));
    const auto level = number(score, "level", 1, 1e9);
    if (!progressive || !totalcredits || !levelprogress || !level)
        return std::nullopt;
    return CloudProgress{*progressive, std::llround(*totalcredits), *levelprogress,
                         static_cast<int>(std::lround(*level))};
}

Reconciliation reconcile(const PlayerScores& local, const std::optional<CloudProgress>& cloud)
{
    if (!cloud)
        return Reconciliation::upload_local;
    const double mine = rounded_progressive(local.progressive);
    if (mine > cloud->progressive)
        return Reconciliation::upload_local;
    if (mine < cloud->progressive)
        return Reconciliation::take_cloud;
    return Reconciliation::keep;
}

void reconcile_with_cloud(Game& game, const nlohmann::json& score)
{
    const auto cloud = cloud_progress(score);
    switch (reconcile(game.stores.playerscores, cloud)) {
    case Reconciliation::upload_local:
        upload_progress(game);
        break;
    case Reconciliation::take_cloud:
        take(game, *cloud);
        break;
    case Reconciliation::keep:
        break;
    }
}

} // namespace fg
