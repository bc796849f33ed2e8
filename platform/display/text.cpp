#include "platform/display/text.hpp"

#include <cmath>
#include <numbers>

namespace fg {

Text::Text(TextMeasure& measure, std::string text, FontSpec font, Fill f)
    : fill(f), m_measure(measure), m_text(std::move(text)), m_font(std::move(font))
{
    remeasure();
}

void Text::set_text(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    remeasure();
}

void Text::set_font(FontSpec font)
{
    m_font = std::move(font);
    remeasure();
}

void Text::fit_within(double max_width, double floor_ratio)
{
    m_max_width = max_width;
    m_floor_ratio = floor_ratio;
    remeasure();
}

void Text::remeasure()
{
    const std::string shown = printable(m_text);
    m_drawn = m_max_width > 0 ? fit_text(m_measure, shown, m_font, m_max_width, m_font.size * m_floor_ratio)
                              : FittedText{shown, m_font};
    const Point size = m_measure.measure(m_drawn.text, m_drawn.font);
    set_size(size.x, size.y);
}

void Text::draw_self(Painter& painter, const Affine& world, double alpha)
{
    if (m_drawn.text.empty())
        return;
    const Rect box = local_bounds();
    const auto at = [&](double dx, double dy) { return world * Affine{1, 0, 0, 1, box.x + dx, box.y + dy}; };
    if (outline) {
        constexpr int directions = 12;
        for (int i = 0; i < directions; ++i) {
            const double a = 2 * std::numbers::pi * i / directions, dx = std::cos(a), dy = std::sin(a);
            if (outline->glow)
                painter.text(m_drawn.text, m_drawn.font, *outline->glow, at(2 * outline->width * dx, 2 * outline->width * dy),
                             alpha * 0.3);
            painter.text(m_drawn.text, m_drawn.font, outline->color, at(outline->width * dx, outline->width * dy), alpha);
        }
    }
    painter.text(m_drawn.text, m_drawn.font, fill, at(0, 0), alpha);
}

} // namespace fg
