// The shop's display: the gold-framed panel with its header band and three offer rows,
// each with its icon, texts and "FREE" button, and the close button on the panel's top
// right corner. Positions are fractions of the content area W × H.
#pragma once
#include "platform/display/display_object.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/button.hpp"
#include "screens/shop/shop_offers.hpp"

#include <array>
#include <memory>

namespace fg {

struct ShopControls {
    std::array<std::shared_ptr<Button>, 3> free;
    std::shared_ptr<Button> close;
};

// Builds into `view`; the caller gives the buttons their handlers.
ShopControls build_shop_panel(Group& view, TextMeasure& measure, double W, double H,
                              const std::array<ShopOffer, 3>& offers);

} // namespace fg
