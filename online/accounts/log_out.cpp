/*
 * The two functions cover separate halves of a log-out: first the stored account data, then an
 * open overlay built from it.
 */
#include "online/accounts/log_out.hpp"

#include "platform/services/parse/session_token.hpp"

namespace fg {

void log_out(Game& game)
{
    game.stores.user = {};
    game.stores.save_user();
    SessionToken::in(game.engine.documents_dir()).forget();
}

void show_account_state_anew(Game& game)
{
    SceneManager& scenes = game.engine.scenes();
    const auto& overlay = scenes.overlay_name();
    // The name is copied, as show_overlay() may change the string behind the reference.
    if (overlay && (*overlay == "highscores" || *overlay == "options"))
        scenes.show_overlay(std::string(*overlay));
}

} // namespace fg
