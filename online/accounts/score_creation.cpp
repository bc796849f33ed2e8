/*
 * Asks the backend for a new Score object and takes its id only if the same account is still
 * logged in when the answer comes.
 */
#include "online/accounts/score_creation.hpp"

#include "online/accounts/account_answers.hpp"
#include "app/score_fields.hpp"

namespace fg {

void create_score(Game& game)
{
    const User& user = game.stores.user;
    if (!user.logged_in())
        return;
    // A copy to compare with later, as the record may change hands before the answer.
    const std::string id = *user.id;
    game.engine.services().backend->create(
        "Score", new_score_fields(game.stores.playerscores, user), [&game, id](const BackendAnswer& answer) {
            const auto score_id = answer_text(answer.result, "objectId");
            User& user = game.stores.user;
            if (answer.is_error || !score_id || !user.logged_in() || user.id != id)
                return;
            user.scoreId = *score_id;
            game.stores.save_user();
        });
}

} // namespace fg
