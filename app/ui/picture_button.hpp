// A push button drawn from a picture and its pressed picture, inserted into `parent` with its
// id, centred at (x, y).
#pragma once
#include "app/game.hpp"
#include "platform/widgets/button.hpp"

#include <memory>
#include <string>

namespace fg {

std::shared_ptr<Button> make_picture_button(Game& game, Group& parent, const std::string& id,
                                            const std::string& picture, const std::string& pressed, double width,
                                            double height, double x, double y);

} // namespace fg
