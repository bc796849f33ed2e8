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

void Text::remeasure()
{
    const Point size = m_measure.measure(m_text, m_font);
    set_size(size.x, size.y);
}

void Text::draw_self(Painter& painter, const Affine& world, double alpha)
{
    if (m_text.empty())
        return;
    const Rect box = local_bounds();
    painter.text(m_text, m_font, fill, world * Affine{1, 0, 0, 1, box.x, box.y}, alpha);
}

} // namespace fg
