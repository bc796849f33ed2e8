#include "app/ui/close_button.hpp"

namespace fg {

std::shared_ptr<Button> make_close_button(Game& game, Group& parent, double x, double y, double side,
                                          const std::string& id)
{
    if (side <= 0)
        side = close_button_side(game);
    Button::Look look;
    look.picture = "images/close.png";
    look.pressed_picture = "images/close_press.png";
    auto close = parent.insert(std::make_shared<Button>(game.engine.text_measure(), side, side, look));
    close->id = id;
    close->x = x;
    close->y = y;
    return close;
}

} // namespace fg
