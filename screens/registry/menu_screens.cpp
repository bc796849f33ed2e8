#include "screens/placeholder/placeholder_menu.hpp"
#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_menu_screens(Game& game)
{
    auto& scenes = game.engine.scenes();
    scenes.register_scene("mainmenu", [&game] { return std::make_unique<PlaceholderMenu>(game); });
    scenes.register_scene("placeholderpanel", [&game] { return std::make_unique<PlaceholderPanel>(game); });
}

} // namespace fg
