/*
 * Starts a sign-up and turns its answer into the user record: sign_up() compares the passwords and
 * sends the request, and registered() fills and saves the record, then reports the outcome.
 */
#include "online/accounts/sign_up.hpp"

#include "online/accounts/account_answers.hpp"
#include "online/accounts/score_creation.hpp"

namespace fg {

namespace {

void registered(Game& game, const std::string& username, const BackendAnswer& answer,
                const std::function<void(bool)>& on_result)
{
    const auto id = answer_text(answer.result, "objectId");
    if (answer.is_error || !id) {
        on_result(false);
        return;
    }
    User& user = game.stores.user;
    user.id = id;
    user.name = username;
    // Any Score id in the record belongs to an earlier account.
    user.scoreId.reset();
    // create_score() sends nothing for a player who is not logged in, so the id and name must be
    // in the record first.
    create_score(game);
    game.stores.save_user();
    on_result(true);
}

} // namespace

SignUpSent sign_up(Game& game, const std::string& username, const std::string& password,
                   const std::string& password_again, std::function<void(bool registered)> on_result)
{
    // The progress is saved even when the passwords differ and nothing is sent.
    game.stores.save_playerscores();
    if (password != password_again)
        return SignUpSent::passwords_differ;
    game.engine.services().backend->signup(
        username, password, nlohmann::json::object(),
        [&game, username, on_result = std::move(on_result)](const BackendAnswer& answer) {
            registered(game, username, answer, on_result);
        });
    return SignUpSent::sent;
}

} // namespace fg
