/*
 * Shows one of two sheet frames and switches as a touch begins, without waiting for its release.
 */
#include "platform/widgets/checkbox.hpp"

namespace fg {

Checkbox::Checkbox(std::shared_ptr<const ImageSheet> sheet, int on_frame, int off_frame, double width, double height,
                   bool on)
    : m_on_frame(on_frame), m_off_frame(off_frame), m_on(on)
{
    m_picture = insert(std::make_shared<SheetImage>(std::move(sheet), on ? on_frame : off_frame, width, height));
    on_touch = [this](const TouchEvent& event) {
        if (event.phase == TouchPhase::began) {
            set_on(!m_on);
            if (on_change) {
                // Calling a copy lets the handler replace on_change while it runs.
                auto handler = on_change;
                handler(m_on);
            }
        }
        return true;
    };
}

// Doesn't call on_change, so setting the state from code notifies nobody.
void Checkbox::set_on(bool on)
{
    m_on = on;
    m_picture->frame = on ? m_on_frame : m_off_frame;
}

} // namespace fg
