// Push buttons: a picture with its pressed picture, or a rounded shape with a gradient and
// a label. A button fires on release inside itself; a disabled one takes touches and does
// nothing.
#pragma once
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fg {

class Button final : public Group {
public:
    struct Look {
        // Pictures: normal and pressed.
        std::string picture;
        std::string pressed_picture;
        // Or a rounded shape.
        Fill fill{Color{1, 1, 1, 1}};
        std::optional<Fill> pressed_fill;
        std::optional<Color> stroke;
        double stroke_width = 0;
        double corner_radius = 0;
        // The label.
        std::string label;
        FontSpec font{"MyriadPro-Semibold", 12};
        Fill label_fill{Color{1, 1, 1, 1}};
        std::optional<Fill> pressed_label_fill;
    };

    Button(TextMeasure& measure, double width, double height, Look look);
    std::function<void()> on_release;
    std::function<void()> on_press;

    void set_label(const std::string& label);
    const std::string& label() const { return m_look.label; }
    void set_enabled(bool on) { enabled = on; }
    bool pressed() const { return m_pressed; }
    std::optional<std::string> shown_text() const override;
    double width() const override { return m_box_width; }
    double height() const override { return m_box_height; }
    Rect local_bounds() const override { return {-m_box_width / 2, -m_box_height / 2, m_box_width, m_box_height}; }

private:
    bool handle(const TouchEvent& event);
    void set_pressed(bool pressed);

    Look m_look;
    double m_box_width, m_box_height;
    bool m_pressed = false;
    std::shared_ptr<Image> m_picture, m_pressed_picture;
    std::shared_ptr<RectShape> m_shape;
    std::shared_ptr<Text> m_label;
};

} // namespace fg
