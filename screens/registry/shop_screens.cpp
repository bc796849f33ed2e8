#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_shop_screens(Game&) {}

} // namespace fg
