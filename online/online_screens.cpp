#include "online/accounts/login_overlay.hpp"
#include "online/accounts/register_overlay.hpp"
#include "online/leaderboard/highscores_overlay.hpp"
#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_online_screens(Game& game)
{
    auto& scenes = game.engine.scenes();
    // One log-in overlay under two names: over the menu, and over the machine.
    for (const char* name : {"login", "loginluckyslots"})
        scenes.register_scene(name, [&game] { return std::make_unique<LoginOverlay>(game); });
    scenes.register_scene("register", [&game] { return std::make_unique<RegisterOverlay>(game); });
    scenes.register_scene("highscores", [&game] { return std::make_unique<HighscoresOverlay>(game); });
}

} // namespace fg
