/*
 * Asks the player first, then has the backend delete the account, and changes local state only
 * once the backend has answered without an error.
 */
#include "online/accounts/delete_account.hpp"

#include "online/accounts/log_out.hpp"
#include "platform/services/parse/parse_answer.hpp"

namespace fg {

namespace {

void delete_account(Game& game)
{
    game.engine.services().backend->delete_account([&game](const BackendAnswer& answer) {
        // A refused session is the session watcher's to report.
        if (answer.is_error && answer.code == parse_invalid_session)
            return;
        if (answer.is_error) {
            game.engine.alerts().show({"Error", "Your account could not be deleted.", {"OK"}},
                                      {});
            return;
        }
        // Logging out comes before the rebuild, so that the account state shown anew is the
        // logged-out one.
        log_out(game);
        game.engine.alerts().show({"Account Deleted", "Your account was deleted.", {"OK"}}, {});
        show_account_state_anew(game);
    });
}

} // namespace

void confirm_account_deletion(Game& game)
{
    game.engine.alerts().show(
        {"Delete Account", "Delete your account and its score for good?",
         {"Cancel", "Delete"}},
        [&game](int button) {
            // Buttons count from 1 in the order of the labels, so 2 is "Delete"; any other value
            // leaves the account alone.
            if (button == 2)
                delete_account(game);
        });
}

} // namespace fg
