/*
 * Scrolls a content group behind a clip by setting its y to the negated offset, so an offset of
 * 120 puts y at -120. Drags move it directly, while scroll_to can animate it; when a touch ends,
 * settle brings it back into range.
 */
#include "platform/widgets/scroll_view.hpp"

#include <algorithm>

namespace fg {

ScrollView::ScrollView(EventLoop& loop, double width, double height) : m_loop(loop), m_content(std::make_shared<Group>())
{
    clip = Rect{0, 0, width, height};
    insert(m_content);
    on_touch = [this](const TouchEvent& event) { return handle(event); };
}

// Content 500 high in a view of 300 gives 200; content shorter than the view gives 0.
double ScrollView::max_offset() const { return std::max(0.0, m_content_height - clip->height); }

void ScrollView::scroll_to(double offset, std::int64_t time_ms)
{
    // Otherwise an earlier animation would go on setting y against this one.
    m_loop.transitions().cancel_owner(m_content.get());
    const double target = -offset;
    if (time_ms <= 0) {
        m_content->y = target;
        return;
    }
    auto content = m_content;
    m_loop.transitions().add(content, {{[content] { return content->y; }, [content](double y) { content->y = y; }, target}},
                             {.time = time_ms, .ease = Ease::out_quad, .on_complete = {}});
}

void ScrollView::drag_by(double dy)
{
    if (locked)
        return;
    double offset = scroll_offset() - dy;
    if (!bounce)
        offset = std::clamp(offset, 0.0, max_offset());
    m_content->y = -offset;
}

void ScrollView::settle()
{
    const double offset = scroll_offset();
    const double settled = std::clamp(offset, 0.0, max_offset());
    if (settled != offset)
        scroll_to(settled, 300);
}

bool ScrollView::handle(const TouchEvent& event)
{
    switch (event.phase) {
    case TouchPhase::began:
        m_drag_start_offset = scroll_offset();
        m_loop.transitions().cancel_owner(m_content.get());
        break;
    case TouchPhase::moved:
        // The drag distance is measured from the touch's start, so each move begins again from the
        // offset held then; otherwise earlier movement would be counted twice.
        m_content->y = -m_drag_start_offset;
        drag_by(event.position.y - event.start_position.y);
        break;
    case TouchPhase::ended:
    case TouchPhase::cancelled:
        settle();
        break;
    }
    return true;
}

} // namespace fg
