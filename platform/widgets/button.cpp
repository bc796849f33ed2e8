/*
 * Draws a push button from child nodes and turns touches into press and release callbacks. The
 * constructor builds either two pictures or one shape, and later code tells the kinds apart by
 * which pointers are null. Touches come through on_touch to handle, which changes the look through
 * set_pressed.
 */
#include "platform/widgets/button.hpp"

namespace fg {

Button::Button(TextMeasure& measure, double width, double height, Look look)
    : m_look(std::move(look)), m_box_width(width), m_box_height(height)
{
    anchor_x = anchor_y = 0.5;
    if (!m_look.picture.empty()) {
        m_picture = insert(std::make_shared<Image>(m_look.picture, width, height));
        m_pressed_picture = insert(std::make_shared<Image>(
            m_look.pressed_picture.empty() ? m_look.picture : m_look.pressed_picture, width, height));
        m_pressed_picture->visible = false;
    } else {
        m_shape = insert(std::make_shared<RectShape>(width, height, m_look.corner_radius));
        m_shape->fill = m_look.fill;
        m_shape->stroke = m_look.stroke;
        m_shape->stroke_width = m_look.stroke_width;
    }
    // A picture button made with an empty label gets no text node: a later set_label stores the
    // string, but nothing shows it.
    if (!m_look.label.empty() || m_picture == nullptr) {
        m_label = insert(std::make_shared<Text>(measure, m_look.label, m_look.font, m_look.label_fill));
    }
    on_touch = [this](const TouchEvent& event) { return handle(event); };
}

void Button::set_label(const std::string& label)
{
    m_look.label = label;
    if (m_label)
        m_label->set_text(label);
}

std::optional<std::string> Button::shown_text() const
{
    if (!m_label)
        return std::nullopt;
    return m_look.label;
}

void Button::set_pressed(bool pressed)
{
    m_pressed = pressed;
    if (m_picture) {
        m_picture->visible = !pressed;
        m_pressed_picture->visible = pressed;
    }
    if (m_shape)
        m_shape->fill = pressed && m_look.pressed_fill ? *m_look.pressed_fill : m_look.fill;
    if (m_label)
        m_label->fill = pressed && m_look.pressed_label_fill ? *m_look.pressed_label_fill : m_look.label_fill;
}

bool Button::handle(const TouchEvent& event)
{
    // Without an inverse, as when scaled to zero, the touch counts as outside.
    const auto inverse = world_transform().inverse();
    const bool inside = inverse && local_bounds().contains(inverse->apply(event.position));
    switch (event.phase) {
    case TouchPhase::began:
        set_pressed(true);
        if (on_press)
            on_press();
        break;
    case TouchPhase::moved:
        // Sliding off lifts the button, and sliding back within the same touch presses it again.
        set_pressed(inside);
        break;
    case TouchPhase::ended: {
        // Taken before set_pressed clears m_pressed, which would otherwise stop every release from
        // firing.
        const bool fire = m_pressed && inside;
        set_pressed(false);
        if (fire && on_release) {
            auto handler = on_release; // the handler may destroy this button
            handler();
        }
        break;
    }
    case TouchPhase::cancelled:
        set_pressed(false);
        break;
    }
    return true;
}

} // namespace fg
