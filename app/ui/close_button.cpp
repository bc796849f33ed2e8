/*
 * Settles the close button's side and leaves the building to make_picture_button.
 */
#include "app/ui/close_button.hpp"

#include "app/ui/picture_button.hpp"

namespace fg {

std::shared_ptr<Button> make_close_button(Game& game, Group& parent, double x, double y, double side,
                                          const std::string& id)
{
    // On a view 1070 wide, 40 * 1070 / 535 gives 80.
    if (side <= 0)
        side = close_button_side(game);
    return make_picture_button(game, parent, id, "images/close.png", "images/close_press.png", side, side, x, y);
}

} // namespace fg
