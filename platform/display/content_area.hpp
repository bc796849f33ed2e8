// The content area on which every screen is laid out, and how it is letterboxed onto a
// display of any size.
#pragma once
#include "platform/display/geometry.hpp"

#include <string>

namespace fg {

struct ContentArea {
    int width = 0;  // landscape: the long side
    int height = 0; // landscape: the short side
};

// From the display's pixel size, as a phone reports it in portrait: r = long / short;
// the short side is 320 when r > 1.5, otherwise 480 / r rounded up; the long side is
// 480 when r < 1.5, otherwise 320 r rounded up. r is first kept within 4:3 to 21:9, so a
// squarer or wider display shows the nearest of those shapes letterboxed.
ContentArea content_area_for(int display_width, int display_height);

struct Letterbox {
    double scale = 1; // display pixels per content unit
    double offset_x = 0;
    double offset_y = 0;
    Affine view() const { return {scale, 0, 0, scale, offset_x, offset_y}; }
};

Letterbox letterbox(ContentArea area, int display_width, int display_height);

// The suffix of the picture variant for a content scale factor: "@3x" from 2.4, "@2x"
// from 2, "@1x" from 1.5, otherwise none.
std::string variant_suffix(double content_scale);

} // namespace fg
