// A line of text with a font, a size and a plain or two-colour vertical gradient fill.
// Its size is measured by the renderer's font library whenever the text changes. A text
// given a box to fit shrinks and, past its floor size, is cut with an ellipsis.
#pragma once
#include "platform/display/display_object.hpp"
#include "platform/display/text_fit.hpp"

#include <string>

namespace fg {

class Text final : public DisplayObject {
public:
    Text(TextMeasure& measure, std::string text, FontSpec font, Fill fill = Color{1, 1, 1, 1});
    const std::string& text() const { return m_text; }
    void set_text(std::string text);
    const FontSpec& font() const { return m_font; }
    void set_font(FontSpec font);
    // Keeps the drawn text within `max_width` content units; the font shrinks no further
    // than `floor_ratio` of its size before the text is cut.
    void fit_within(double max_width, double floor_ratio = 0.6);
    // What is drawn: the printable text, fitted to its box.
    const FittedText& drawn() const { return m_drawn; }
    Fill fill;
    std::optional<std::string> shown_text() const override { return m_text; }
    // Measures and fits the text again, as after the fonts at hand changed.
    void remeasure();

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;

private:
    TextMeasure& m_measure;
    std::string m_text;
    FontSpec m_font;
    double m_max_width = 0; // 0: no box
    double m_floor_ratio = 1;
    FittedText m_drawn;
};

} // namespace fg
