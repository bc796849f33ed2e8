/*
 * Makes a button from two pictures and puts it into the parent group before naming and placing it.
 */
#include "app/ui/picture_button.hpp"

namespace fg {

std::shared_ptr<Button> make_picture_button(Game& game, Group& parent, const std::string& id,
                                            const std::string& picture, const std::string& pressed, double width,
                                            double height, double x, double y)
{
    Button::Look look;
    look.picture = picture;
    look.pressed_picture = pressed;
    // What insert returns is kept, so the caller gets the same button that the group holds.
    auto button = parent.insert(std::make_shared<Button>(game.engine.text_measure(), width, height, look));
    button->id = id;
    button->x = x;
    button->y = y;
    return button;
}

} // namespace fg
