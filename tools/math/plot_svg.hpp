// The return to player against the level, drawn as an SVG picture.
#pragma once
#include <string>

#include "tools/math/figures.hpp"

namespace fg::math {

inline constexpr int plot_highest_level = 100;

std::string rtp_plot_svg(const ExactReport& report);

} // namespace fg::math
