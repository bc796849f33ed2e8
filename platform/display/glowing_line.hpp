// A line that glows: a few wide, faint strokes of the glow colour under a bright core with a
// white-hot centre, so that it reads over any picture beneath.
#pragma once
#include "platform/display/display_object.hpp"

#include <vector>

namespace fg {

class GlowingLine final : public DisplayObject {
public:
    GlowingLine(std::vector<Point> points, double core_width, Color glow);
    std::vector<Point> points;
    double core_width;
    Color glow;
    Rect local_bounds() const override;
    double width() const override { return local_bounds().width; }
    double height() const override { return local_bounds().height; }

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;
};

} // namespace fg
