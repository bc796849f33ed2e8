/*
 * Registers a factory that makes a new shop overlay at each call.
 */
#include "screens/registry/screen_registry.hpp"
#include "screens/shop/shop_overlay.hpp"

namespace fg {

void register_shop_screens(Game& game)
{
    game.engine.scenes().register_scene("shop", [&game] { return std::make_unique<ShopOverlay>(game); });
}

} // namespace fg
