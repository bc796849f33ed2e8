/*
 * Drawing and hit testing both run down the tree, each level multiplying its local transform onto
 * the one passed in, while the world and effective queries climb the parent links instead. Groups
 * own their children through shared pointers; the link back to the parent is a raw pointer that
 * insert_at, remove and clear keep in step with the list. List order is stacking order, so drawing
 * goes forwards and hit testing backwards.
 */
#include "platform/display/display_object.hpp"

#include <algorithm>

namespace fg {

void DisplayObject::set_size(double width, double height)
{
    m_width = width;
    m_height = height;
}

Affine DisplayObject::local_transform() const { return Affine::of(x, y, rotation, x_scale, y_scale); }

Affine DisplayObject::world_transform() const
{
    const Affine local = local_transform();
    // The parent's transform stands on the left, so the local one is applied to a point first.
    return m_parent ? m_parent->world_transform() * local : local;
}

bool DisplayObject::effectively_visible() const
{
    for (const DisplayObject* o = this; o; o = o->m_parent)
        if (!o->visible || o->alpha <= 0)
            return false;
    return true;
}

double DisplayObject::effective_alpha() const
{
    double a = 1;
    for (const DisplayObject* o = this; o; o = o->m_parent)
        a *= std::clamp(o->alpha, 0.0, 1.0);
    return a;
}

Rect DisplayObject::local_bounds() const
{
    const double w = width(), h = height();
    // The anchor is a fraction of the size: a 100 wide object with anchor_x 0.5 spans -50 to 50,
    // and its x, y marks the middle.
    return {-anchor_x * w, -anchor_y * h, w, h};
}

void DisplayObject::remove_self()
{
    if (m_parent)
        m_parent->remove(*this);
}

bool DisplayObject::is_descendant_of(const DisplayObject& ancestor) const
{
    for (const DisplayObject* o = this; o; o = o->m_parent)
        if (o == &ancestor)
            return true;
    return false;
}

void DisplayObject::draw(Painter& painter, const Affine& parent_world, double parent_alpha)
{
    const double a = parent_alpha * std::clamp(alpha, 0.0, 1.0);
    // For a group this skips the whole subtree, since children are drawn from its draw_self.
    if (!visible || a <= 0)
        return;
    draw_self(painter, parent_world * local_transform(), a);
}

DisplayObject* DisplayObject::hit(Point p, const Affine& parent_world)
{
    if (!visible || alpha <= 0 || !on_touch)
        return nullptr;
    // There is no inverse when the object is scaled to nothing, so a collapsed object takes no
    // touch.
    const auto inverse = (parent_world * local_transform()).inverse();
    if (!inverse || !local_bounds().contains(inverse->apply(p)))
        return nullptr;
    return this;
}

void Group::insert_at(std::size_t index, std::shared_ptr<DisplayObject> child)
{
    // A child has one parent at most, so it leaves the old one first; the shared pointer held here
    // keeps it alive meanwhile.
    if (child->m_parent)
        child->m_parent->remove(*child);
    child->m_parent = this;
    // Clamped after the removal, which may have shortened this same list: insert() of a child
    // already among three passes index 3, which becomes 2.
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::remove(DisplayObject& child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end())
        return;
    // Unlinked before the erase, which may release the last reference and destroy the child.
    child.m_parent = nullptr;
    m_children.erase(it);
}

void Group::to_front(DisplayObject& child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    // Moves the child last and keeps the order of the others: B in A B C D gives A C D B.
    if (it != m_children.end())
        std::rotate(it, it + 1, m_children.end());
}

void Group::to_back(DisplayObject& child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    // The mirror case: C in A B C D gives C A B D.
    if (it != m_children.end())
        std::rotate(m_children.begin(), it, it + 1);
}

void Group::clear()
{
    // Children referenced elsewhere outlive the list and must not keep pointing at this group.
    for (auto& child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
}

Rect Group::local_bounds() const
{
    if (clip)
        return *clip;
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& child : m_children) {
        const Rect r = child->local_bounds();
        const Affine m = child->local_transform();
        // All four corners are needed because a rotated child can have its extremes at any of
        // them.
        for (Point corner : {Point{r.x, r.y}, Point{r.x + r.width, r.y}, Point{r.x, r.y + r.height},
                             Point{r.x + r.width, r.y + r.height}}) {
            const Point q = m.apply(corner);
            // The first corner seeds the box; starting from zeros would stretch it to the group's
            // origin.
            if (!any) {
                x0 = x1 = q.x;
                y0 = y1 = q.y;
                any = true;
            }
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Size comes from the bounds here, while DisplayObject::local_bounds builds the bounds from the
// size. A subclass that overrides one this way must override the other too, or they call each
// other without end.
double Group::width() const { return local_bounds().width; }
double Group::height() const { return local_bounds().height; }

DisplayObject* Group::hit(Point p, const Affine& parent_world)
{
    if (!visible || alpha <= 0)
        return nullptr;
    const Affine world = parent_world * local_transform();
    if (clip) {
        const auto inverse = world.inverse();
        if (!inverse || !clip->contains(inverse->apply(p)))
            return nullptr;
    }
    // Children may be removed by nothing here, but copy so that hit testing is never
    // disturbed by a handler that runs later in the same event.
    const auto children = m_children;
    // The last child is drawn on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (DisplayObject* found = (*it)->hit(p, world))
            return found;
    // The group itself answers only after its children have declined.
    if (!on_touch)
        return nullptr;
    const auto inverse = world.inverse();
    return inverse && local_bounds().contains(inverse->apply(p)) ? this : nullptr;
}

void Group::draw_self(Painter& painter, const Affine& world, double alpha)
{
    if (clip)
        painter.push_clip(*clip, world);
    for (const auto& child : m_children)
        child->draw(painter, world, alpha);
    if (clip)
        painter.pop_clip();
}

void walk(DisplayObject& root, const std::function<void(DisplayObject&)>& visit)
{
    visit(root);
    if (auto* group = dynamic_cast<Group*>(&root)) {
        // The copy lets visit change the group's children while the walk goes on.
        const auto children = group->children();
        for (const auto& child : children)
            walk(*child, visit);
    }
}

DisplayObject* find_by_id(DisplayObject& root, const std::string& id)
{
    DisplayObject* found = nullptr;
    walk(root, [&](DisplayObject& o) {
        // The walk does not stop early, so this test keeps the first match, parents before
        // children.
        if (!found && o.id == id)
            found = &o;
    });
    return found;
}

} // namespace fg
