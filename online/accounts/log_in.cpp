#include "online/accounts/log_in.hpp"

#include "online/accounts/account_answers.hpp"
#include "online/accounts/score_creation.hpp"
#include "online/contract/reconcile.hpp"

namespace fg {

namespace {

// An answer about the account `id` is acted on only while the record still holds it:
// the player may have logged out or into another account meanwhile.
bool still_logged_in_as(const Game& game, const std::string& id)
{
    return game.stores.user.logged_in() && game.stores.user.id == id;
}

void take_score(Game& game, const std::string& id, const nlohmann::json& results)
{
    if (!still_logged_in_as(game, id))
        return;
    // No Score yet (its creation failed at registration): made now, as registration does.
    if (!results.is_array() || results.empty()) {
        create_score(game);
        return;
    }
    // Several carrying the same account: the first of the answer is the player's.
    const nlohmann::json& score = results.front();
    const auto score_id = answer_text(score, "objectId");
    if (!score_id)
        return;
    User& user = game.stores.user;
    user.scoreId = *score_id;
    game.stores.save_user();
    reconcile_with_cloud(game, score);
}

void find_score(Game& game, const std::string& id)
{
    game.engine.services().backend->query("Score", {{"userId", id}}, std::nullopt,
                                          [&game, id](const BackendAnswer& answer) {
                                              if (!answer.is_error)
                                                  take_score(game, id, answer.result.value("results", nlohmann::json()));
                                          });
}

void logged_in(Game& game, const BackendAnswer& answer, const std::function<void(bool)>& on_result)
{
    const auto id = answer_text(answer.result, "objectId");
    const auto name = answer_text(answer.result, "username");
    if (answer.is_error || !id || !name) {
        on_result(false);
        return;
    }
    on_result(true);
    User& user = game.stores.user;
    // A Score id of another account must not receive this player's progress.
    if (user.id != id)
        user.scoreId.reset();
    user.id = id;
    user.name = name;
    game.stores.save_user();
    find_score(game, *id);
}

} // namespace

void log_in(Game& game, const std::string& username, const std::string& password,
            std::function<void(bool logged_in)> on_result)
{
    game.stores.save_playerscores();
    game.engine.services().backend->login(username, password,
                                          [&game, on_result = std::move(on_result)](const BackendAnswer& answer) {
                                              logged_in(game, answer, on_result);
                                          });
}

} // namespace fg
