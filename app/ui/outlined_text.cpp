/*
 * Builds outlined text as a stack of copies in one group, the filled copy inserted last so that it
 * lies on top, and fits the whole stack to a width.
 */
#include "app/ui/outlined_text.hpp"

#include <cmath>

namespace fg {

OutlinedText outlinedText(TextMeasure& measure, const std::string& text, double x, double y, const FontSpec& font,
                          const Fill& fill, double outline_width, const Color& outline)
{
    OutlinedText out;
    out.group = std::make_shared<OutlinedGroup>();
    // Fractions are dropped: a width of 2.5 gives 2 steps, so offsets run from -2 to 2 and 5 * 5 =
    // 25 outline copies are made.
    const int steps = static_cast<int>(std::floor(outline_width));
    for (int dx = -steps; dx <= steps; ++dx)
        for (int dy = -steps; dy <= steps; ++dy) {
            auto copy = out.group->insert(std::make_shared<Text>(measure, text, font, outline));
            copy->x = x + dx;
            copy->y = y + dy;
        }
    out.fill = out.group->insert(std::make_shared<Text>(measure, text, font, fill));
    out.fill->x = x;
    out.fill->y = y;
    out.group->fill = out.fill;
    return out;
}

void fit_outlined(const OutlinedText& text, double max_width, double floor_ratio)
{
    // Children other than Text are passed over.
    for (const auto& child : text.group->children())
        if (auto* copy = dynamic_cast<Text*>(child.get()))
            copy->fit_within(max_width, floor_ratio);
}

} // namespace fg
