/*
 * Draws a boxed line of text and routes keyboard input to the field that holds focus. Focus is one
 * weak pointer for the process, so a destroyed field drops out by itself. Typing and backspace
 * build a new string and hand it to set_value, which redraws and then reports the edit.
 */
#include "platform/widgets/text_field.hpp"

#include <algorithm>

namespace fg {

namespace {
// The platform has one keyboard, so one focused field for the whole process.
std::weak_ptr<DisplayObject> g_focused;

TextField* focused_field()
{
    // The cast below holds because focus() alone stores an object here, and that object is a
    // TextField.
    auto object = g_focused.lock();
    return object ? static_cast<TextField*>(object.get()) : nullptr;
}

// Counts characters by skipping continuation bytes (10xxxxxx): an accented letter of two bytes
// gives one bullet, not two.
std::size_t utf8_count(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

TextField::TextField(TextMeasure& measure, double width, double height, FontSpec font)
    : m_measure(measure), m_font(std::move(font))
{
    m_box = insert(std::make_shared<RectShape>(width, height, height * 0.15));
    m_box->fill = Color{1, 1, 1, 1};
    m_box->stroke = Color::rgb(120, 100, 140);
    m_box->stroke_width = 1;
    clip = m_box->local_bounds();
    m_text = insert(std::make_shared<Text>(measure, "", m_font, Color::rgb(30, 20, 40)));
    on_touch = [this](const TouchEvent& event) {
        if (event.phase == TouchPhase::ended)
            focus();
        return true;
    };
}

TextField::~TextField() = default;

void TextField::set_value(std::string value)
{
    m_value = std::move(value);
    refresh();
    if (on_edit)
        on_edit();
}

void TextField::set_placeholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    refresh();
}

void TextField::refresh()
{
    if (m_value.empty()) {
        m_text->set_text(m_placeholder);
        m_text->fill = Color::rgb(150, 140, 160);
    } else {
        m_text->fill = Color::rgb(30, 20, 40);
        m_text->set_text(secure ? std::string(utf8_count(m_value), '*') : m_value);
    }
    place_text();
}

void TextField::place_text()
{
    constexpr double floor_ratio = 0.7;
    const Rect box = m_box->local_bounds();
    const double inner = box.width - box.height * 0.5;
    FontSpec font = m_font;
    const double width = m_measure.measure(printable(m_text->text()), font).x;
    // In a 200 by 40 box inner is 180: text 240 wide at size 20 shrinks to 15, while text 300 wide
    // would need 12 and stops at the floor of 14.
    if (width > inner)
        font.size = std::max(m_font.size * floor_ratio, m_font.size * inner / width);
    m_text->set_font(font);
    // Checked again after the shrink: text still too wide is anchored at its right end, so the
    // clip cuts its start.
    const bool overflows = m_text->width() > inner;
    m_text->anchor_x = overflows ? 1 : 0.5;
    m_text->x = overflows ? box.x + box.width - box.height * 0.25 : box.x + box.width / 2;
}

void TextField::focus() { g_focused = weak_from_this(); }
bool TextField::focused() const { return focused_field() == this; }
void TextField::dismiss_keyboard() { g_focused.reset(); }
bool TextField::any_focused() { return focused_field() != nullptr; }

void TextField::type_into_focused(const std::string& utf8)
{
    if (TextField* field = focused_field())
        field->set_value(field->m_value + utf8);
}

void TextField::backspace_focused()
{
    TextField* field = focused_field();
    if (!field || field->m_value.empty())
        return;
    std::string v = field->m_value;
    // Drops the continuation bytes, then the lead byte below, so a multi-byte character goes
    // whole.
    while (!v.empty() && (static_cast<unsigned char>(v.back()) & 0xC0) == 0x80)
        v.pop_back();
    if (!v.empty())
        v.pop_back();
    field->set_value(v);
}

void TextField::return_focused()
{
    TextField* field = focused_field();
    if (field && field->on_submit) {
        // Called through a copy, so a handler may replace on_submit while it runs.
        auto handler = field->on_submit;
        handler();
    }
}

} // namespace fg
