/*
 * The shape of a display, not its resolution, decides the layout size; letterbox() then fits that
 * area onto the real pixels with one scale and equal margins on opposite sides.
 */
#include "platform/display/content_area.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

ContentArea content_area_for(int display_width, int display_height)
{
    const double long_side = std::max(display_width, display_height);
    // At least 1, because the short side becomes a divisor below.
    const double short_side = std::max(1, std::min(display_width, display_height));
    // Exact rationals: compare r with 3/2 without rounding error.
    long long lw = static_cast<long long>(long_side), sw = static_cast<long long>(short_side);
    // Beyond 4:3 and 21:9 the area keeps the nearest of the two; the display letterboxes it.
    if (3 * lw < 4 * sw)
        lw = 4, sw = 3;
    else if (9 * lw > 21 * sw)
        lw = 21, sw = 9;
    // Adding the divisor less one rounds the integer division up. For 1920 x 1080 the width is 320
    // and the height 614400 / 1080 = 568.9, so 569.
    const int portrait_width = 2 * lw > 3 * sw ? 320 : static_cast<int>((480 * sw + lw - 1) / lw);
    const int portrait_height = 2 * lw < 3 * sw ? 480 : static_cast<int>((320 * lw + sw - 1) / sw);
    return {portrait_height, portrait_width};
}

Letterbox letterbox(ContentArea area, int display_width, int display_height)
{
    Letterbox box;
    // The smaller ratio fits both axes. A 480 x 320 area on 1000 x 640 gets scale 2 and an
    // offset_x of 20.
    box.scale = std::min(double(display_width) / area.width, double(display_height) / area.height);
    box.offset_x = (display_width - area.width * box.scale) / 2;
    box.offset_y = (display_height - area.height * box.scale) / 2;
    return box;
}

std::string variant_suffix(double content_scale)
{
    if (content_scale >= 2.4)
        return "@3x";
    if (content_scale >= 2)
        return "@2x";
    if (content_scale >= 1.5)
        return "@1x";
    return "";
}

} // namespace fg
