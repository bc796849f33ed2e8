// A two-state checkbox drawn from a two-frame image sheet (frame 1 on, frame 2 off).
#pragma once
#include "platform/display/image.hpp"

#include <functional>

namespace fg {

class Checkbox final : public Group {
public:
    Checkbox(std::shared_ptr<const ImageSheet> sheet, int on_frame, int off_frame, double width, double height,
             bool on);
    bool on() const { return m_on; }
    void set_on(bool on);
    // Called after each toggle by a press, with the new state.
    std::function<void(bool)> on_change;
    std::optional<std::string> shown_text() const override { return m_on ? "on" : "off"; }
    Rect local_bounds() const override { return m_picture->local_bounds(); }

private:
    std::shared_ptr<SheetImage> m_picture;
    int m_on_frame, m_off_frame;
    bool m_on;
};

} // namespace fg
