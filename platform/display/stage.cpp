/*
 * Finds the object a touch reaches by asking the layers from the top down, and keeps a whole
 * gesture on the object under its start. The began phase stores a weak reference that later phases
 * look up, so an object destroyed in between gets nothing more.
 */
#include "platform/display/stage.hpp"

namespace fg {

Stage::Stage()
    : m_root(std::make_shared<Group>()), m_scenes(std::make_shared<Group>()), m_overlay(std::make_shared<Group>()),
      m_globals(std::make_shared<Group>()), m_natives(std::make_shared<Group>()), m_alerts(std::make_shared<Group>())
{
    // The order is the stacking order from the bottom; touch_target asks in reverse.
    for (const auto& layer : {m_scenes, m_overlay, m_globals, m_natives, m_alerts})
        m_root->insert(layer);
}

DisplayObject* Stage::touch_target(Point p)
{
    const Affine identity;
    if (m_alerts->num_children() > 0)
        return m_alerts->hit(p, identity);
    if (DisplayObject* native = m_natives->hit(p, identity))
        return native;
    if (DisplayObject* global = m_globals->hit(p, identity))
        return global;
    if (m_overlay->num_children() > 0) {
        DisplayObject* own = m_overlay->hit(p, identity);
        if (own || overlay_modal)
            return own;
    }
    return m_scenes->hit(p, identity);
}

void Stage::touch(TouchPhase phase, Point p)
{
    if (phase == TouchPhase::began) {
        m_touch_start = p;
        DisplayObject* target = touch_target(p);
        m_focus = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
    }
    auto focus = m_focus.lock();
    if (!focus || !focus->on_touch)
        return;
    // Cleared before the enabled check and the handler, so a finished touch leaves no focus even
    // when the object is disabled or the handler throws.
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled)
        m_focus.reset();
    if (!focus->enabled)
        return;
    // The handler may remove the object; the shared pointer keeps it alive meanwhile.
    auto handler = focus->on_touch;
    guarded(faults, "touch", [&] { handler(TouchEvent{phase, p, m_touch_start}); });
}

} // namespace fg
