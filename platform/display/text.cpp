/*
 * Keeps the drawn form and size of a text in step with its string, font and box: a change to one
 * of them ends in remeasure, and drawing uses the stored result.
 */
#include "platform/display/text.hpp"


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
    // The floor follows the font: size 20 with ratio 0.6 may shrink to 12. Without a box the text
    // keeps its full size.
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
    painter.text(m_drawn.text, m_drawn.font, fill, world * Affine{1, 0, 0, 1, box.x, box.y}, alpha);
}

} // namespace fg
