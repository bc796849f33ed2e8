#include "app/progress_upload.hpp"

#include <cmath>

namespace fg {

void upload_progress(Game& game)
{
    const User& user = game.stores.user;
    if (!user.can_upload())
        return;
    const PlayerScores& p = game.stores.playerscores;
    const double progressive = std::floor(p.progressive * 100 + 0.5) / 100;
    game.engine.services().backend->update("Score", *user.scoreId,
                                           {{"progressive", progressive},
                                            {"totalcredits", p.totalcredits},
                                            {"levelprogress", p.levelprogress},
                                            {"level", p.level}},
                                           [](const BackendAnswer&) {});
}

} // namespace fg
