// After new fonts arrived (a browser fetches them when a text needs them), every text of
// a display tree is measured again and every text field places its text anew.
#pragma once
#include "platform/display/display_object.hpp"

namespace fg {

void fonts_changed(DisplayObject& root);

} // namespace fg
