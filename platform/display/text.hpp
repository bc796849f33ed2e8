// A line of text with a font, a size and a plain or two-colour vertical gradient fill.
// Its size is measured by the renderer's font library whenever the text changes.
#pragma once
#include "platform/display/display_object.hpp"

#include <string>

namespace fg {

class Text final : public DisplayObject {
public:
    Text(TextMeasure& measure, std::string text, FontSpec font, Fill fill = Color{1, 1, 1, 1});
    const std::string& text() const { return m_text; }
    void set_text(std::string text);
    const FontSpec& font() const { return m_font; }
    void set_font(FontSpec font);
    Fill fill;
    std::optional<std::string> shown_text() const override { return m_text; }

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;

private:
    void remeasure();
    TextMeasure& m_measure;
    std::string m_text;
    FontSpec m_font;
};

} // namespace fg
