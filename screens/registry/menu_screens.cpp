/*
 * Gives the scene manager a factory under each menu scene's name, so registering builds no scene
 * yet.
 */
#include "screens/achievements/achievements_overlay.hpp"
#include "screens/levelup/levelup_overlay.hpp"
#include "screens/mainmenu/main_menu.hpp"
#include "screens/options/options_overlay.hpp"
#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_menu_screens(Game& game)
{
    auto& scenes = game.engine.scenes();
    // These lambdas hold the game by reference, so it must live as long as the scene manager may
    // call them.
    scenes.register_scene("mainmenu", [&game] { return std::make_unique<MainMenu>(game); });
    scenes.register_scene("achievements", [&game] { return std::make_unique<AchievementsOverlay>(game); });
    scenes.register_scene("levelup", [&game] { return std::make_unique<LevelUpOverlay>(game); });
    scenes.register_scene("options", [&game] { return std::make_unique<OptionsOverlay>(game); });
}

} // namespace fg
