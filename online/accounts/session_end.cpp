#include "online/accounts/session_end.hpp"

#include "online/accounts/log_out.hpp"

namespace fg {

void watch_session_end(Game& game)
{
    game.engine.services().backend->on_session_ended([&game] { end_of_session(game); });
}

void end_of_session(Game& game)
{
    // Several refused requests end one session: the first one logs out, the rest find
    // the player logged out already.
    if (!game.stores.user.logged_in())
        return;
    log_out(game);
    game.engine.alerts().show({"Logged Out", "Your session has ended. Please log in again.", {"OK"}},
                              {});
    show_account_state_anew(game);
}

} // namespace fg
