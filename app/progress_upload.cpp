/*
 * Sends the stored scores to the player's Score object, whose id is dereferenced only after
 * can_upload() has passed.
 */
#include "app/progress_upload.hpp"

#include "app/score_fields.hpp"

namespace fg {

void upload_progress(Game& game)
{
    const User& user = game.stores.user;
    if (!user.can_upload())
        return;
    game.engine.services().backend->update("Score", *user.scoreId, progress_fields(game.stores.playerscores),
                                           [](const BackendAnswer&) {});
}

} // namespace fg
