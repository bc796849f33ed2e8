// A single-line text field: a box with the typed text (bullets when masked), focused by a
// touch; the keyboard's typed text, backspace and return reach the focused field. The text
// stands centred; a long one shrinks, then shows its end (where typing goes on), clipped.
#pragma once
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"

#include <functional>
#include <memory>
#include <string>

namespace fg {

enum class ReturnKey { done, next, go };

class TextField final : public Group {
public:
    TextField(TextMeasure& measure, double width, double height, FontSpec font);
    ~TextField() override;
    const std::string& value() const { return m_value; }
    // Replaces the text, as typed.
    void set_value(std::string value);
    void set_placeholder(std::string placeholder);
    bool secure = false;
    ReturnKey return_key = ReturnKey::done;
    std::function<void()> on_submit;
    std::function<void()> on_edit;
    // What the field shows: a masked entry shows its bullets, never the typed text.
    std::optional<std::string> shown_text() const override { return m_text->text(); }
    Rect local_bounds() const override { return m_box->local_bounds(); }

    void focus();
    bool focused() const;
    // Dismisses the keyboard: no field has focus afterwards.
    static void dismiss_keyboard();
    // Keyboard input for the focused field, if any.
    static void type_into_focused(const std::string& utf8);
    static void backspace_focused();
    static void return_focused();
    static bool any_focused();
    // Sizes and places the text again, as after the fonts at hand changed.
    void place_text();

private:
    void refresh();
    TextMeasure& m_measure;
    FontSpec m_font;
    std::shared_ptr<RectShape> m_box;
    std::shared_ptr<Text> m_text;
    std::string m_value;
    std::string m_placeholder;
};

} // namespace fg
