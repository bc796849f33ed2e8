// The close button every overlay carries: "images/close.png", pressed "images/close_press.png",
// a square of 40/535 of the width with the id "close", at (x, y) in the overlay's view.
#pragma once
#include "app/game.hpp"
#include "platform/widgets/button.hpp"

#include <memory>

namespace fg {

inline double close_button_side(const Game& game) { return 40 * game._W / 535; }

// `side` overrides the usual size (0: the usual one); `id` the usual id.
std::shared_ptr<Button> make_close_button(Game& game, Group& parent, double x, double y, double side = 0,
                                          const std::string& id = "close");

} // namespace fg
