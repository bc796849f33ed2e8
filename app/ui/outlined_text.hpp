// Outlined text: a copy of the text in the outline colour at every offset from -w to +w
// in steps of one unit, both ways, and on top one copy in the fill.
#pragma once
#include "platform/display/text.hpp"

#include <memory>
#include <string>

namespace fg {

// The group of copies; it shows the text of its fill, as one text would.
class OutlinedGroup final : public Group {
public:
    std::weak_ptr<Text> fill;
    std::optional<std::string> shown_text() const override
    {
        const auto text = fill.lock();
        return text ? text->shown_text() : std::nullopt;
    }
};

struct OutlinedText {
    std::shared_ptr<OutlinedGroup> group;
    std::shared_ptr<Text> fill; // the copy on top
};

OutlinedText outlinedText(TextMeasure& measure, const std::string& text, double x, double y, const FontSpec& font,
                          const Fill& fill, double outline_width, const Color& outline);

// Keeps every copy of an outlined text within `max_width` (see Text::fit_within).
void fit_outlined(const OutlinedText& text, double max_width, double floor_ratio = 0.6);

} // namespace fg
