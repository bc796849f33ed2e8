// A screen of the game. Its code (this object) is loaded once when the screen is first
// needed; its display (the view group) is built by create() and discarded on its own.
#pragma once
#include "platform/display/display_object.hpp"

namespace fg {

enum class Phase { will, did };

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create(Group& view) = 0;
    virtual void show(Phase) {}
    virtual void hide(Phase) {}
    // The display is about to be discarded.
    virtual void destroy() {}
};

} // namespace fg
