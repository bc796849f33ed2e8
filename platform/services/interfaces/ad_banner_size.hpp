// The size of a banner advertisement in content units. A screen that shows a banner keeps
// this strip at the bottom edge free of its controls and panels.
#pragma once

namespace fg {

constexpr double ad_banner_width = 320;
constexpr double ad_banner_height = 36;

} // namespace fg
