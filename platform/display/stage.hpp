// The root of everything drawn, in layers from the bottom: the scenes, the open overlay,
// the game's own always-on-top objects, the native stand-ins and the alerts. It routes
// touches to the topmost object that takes them; an open alert, and a modal overlay,
// take every touch that is not their own.
#pragma once
#include "platform/core/handler_faults.hpp"
#include "platform/display/display_object.hpp"

#include <memory>

namespace fg {

class Stage {
public:
    Stage();
    Group& root() { return *m_root; }
    Group& scenes() { return *m_scenes; }
    Group& overlay() { return *m_overlay; }
    Group& globals() { return *m_globals; }
    Group& natives() { return *m_natives; }
    Group& alerts() { return *m_alerts; }
    bool overlay_modal = true;

    // The object that a touch at `p` reaches (the handler's owner), or null.
    DisplayObject* touch_target(Point p);
    // Delivers one touch phase; a touch that began on an object stays with it until it ends.
    void touch(TouchPhase phase, Point p);
    // Where a touch handler that throws is reported; it throws on when unset.
    HandlerFaults* faults = nullptr;

private:
    std::shared_ptr<Group> m_root, m_scenes, m_overlay, m_globals, m_natives, m_alerts;
    std::weak_ptr<DisplayObject> m_focus;
    Point m_touch_start;
};

} // namespace fg
