#include "app/advertising/advertising.hpp"

namespace fg {

void setup_advertising(Game&) {}

} // namespace fg
