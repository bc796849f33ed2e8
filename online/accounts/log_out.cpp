#include "online/accounts/log_out.hpp"

#include "platform/services/session_token.hpp"

namespace fg {

void log_out(Game& game)
{
    game.stores.user = {};
    game.stores.save_user();
    SessionToken::in(game.engine.documents_dir()).forget();
}

} // namespace fg
