#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_machine_screens(Game&) {}

} // namespace fg
