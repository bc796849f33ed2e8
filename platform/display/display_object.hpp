// The display tree: every object has a position, an anchor, opacity, rotation, scale, a
// size and a visibility; groups hold children in stacking order; transforms compose
// through groups. Objects are shared so that transitions and handles can watch them die.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/display/painter.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fg {

class Group;

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    Point position;       // content units
    Point start_position; // where the touch began
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;

    std::string id;
    double x = 0;
    double y = 0;
    double anchor_x = 0.5;
    double anchor_y = 0.5;
    double alpha = 1;
    double rotation = 0;
    double x_scale = 1;
    double y_scale = 1;
    bool visible = true;
    // A touch handler answers true when it took the touch; false lets it pass beneath.
    std::function<bool(const TouchEvent&)> on_touch;
    // When false the object is drawn but takes no touch (a disabled control).
    bool enabled = true;

    virtual double width() const { return m_width; }
    virtual double height() const { return m_height; }
    virtual void set_size(double width, double height);
    // The text shown, for texts and labelled controls (the driver reports it).
    virtual std::optional<std::string> shown_text() const { return std::nullopt; }

    Group* parent() const { return m_parent; }
    // The transform from this object's local box to the content area.
    Affine local_transform() const;
    Affine world_transform() const;
    // Visible when it and every parent are shown and not fully transparent.
    bool effectively_visible() const;
    double effective_alpha() const;
    // The object's box in local coordinates (anchor applied).
    virtual Rect local_bounds() const;
    // Removes the object from its parent; it lives on while referenced.
    void remove_self();
    bool is_descendant_of(const DisplayObject& ancestor) const;

    void draw(Painter& painter, const Affine& parent_world, double parent_alpha);
    // The topmost object with a touch handler under `p` (content units), or null.
    virtual DisplayObject* hit(Point p, const Affine& parent_world);

protected:
    virtual void draw_self(Painter& painter, const Affine& world, double alpha) = 0;
    double m_width = 0;
    double m_height = 0;

private:
    friend class Group;
    Group* m_parent = nullptr;
};

class Group : public DisplayObject {
public:
    Group() { anchor_x = anchor_y = 0; }
    template <class T> std::shared_ptr<T> insert(std::shared_ptr<T> child)
    {
        insert_at(m_children.size(), child);
        return child;
    }
    void insert_at(std::size_t index, std::shared_ptr<DisplayObject> child);
    void remove(DisplayObject& child);
    void to_front(DisplayObject& child);
    void to_back(DisplayObject& child);
    void clear();
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }
    std::size_t num_children() const { return m_children.size(); }

    double width() const override;
    double height() const override;
    Rect local_bounds() const override;
    DisplayObject* hit(Point p, const Affine& parent_world) override;
    // A group with a clip box draws and takes touches only inside it (local units).
    std::optional<Rect> clip;

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> m_children;
};

// Calls `visit` for the object and each descendant, parents first.
void walk(DisplayObject& root, const std::function<void(DisplayObject&)>& visit);
DisplayObject* find_by_id(DisplayObject& root, const std::string& id);

} // namespace fg
