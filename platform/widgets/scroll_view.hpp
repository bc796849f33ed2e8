// A vertical scroll view: a clipped window onto a taller content group that the player
// drags, with or without bounce at the ends, and that code can scroll to a position over
// a time.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/display/display_object.hpp"

#include <memory>

namespace fg {

class ScrollView final : public Group {
public:
    ScrollView(EventLoop& loop, double width, double height);
    Group& content() { return *m_content; }
    void set_content_height(double height) { m_content_height = height; }
    double content_height() const { return m_content_height; }
    bool bounce = true;
    bool locked = false;
    // How far the content is scrolled: 0 at the top, positive further down.
    double scroll_offset() const { return -m_content->y; }
    // Scrolls so that `offset` is at the top, over `time_ms` (0: at once).
    void scroll_to(double offset, std::int64_t time_ms);
    // Moves the content by `dy` content units, as a finger would.
    void drag_by(double dy);
    double max_offset() const;
    // The finger is lifted: a view pulled past an end bounces back.
    void release() { settle(); }

private:
    bool handle(const TouchEvent& event);
    void settle();

    EventLoop& m_loop;
    std::shared_ptr<Group> m_content;
    double m_content_height = 0;
    double m_drag_start_offset = 0;
};

} // namespace fg
