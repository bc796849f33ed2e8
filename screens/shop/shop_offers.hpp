// The shop's three free offers, top to bottom, each taken by watching a rewarded video.
// The credits offer is worth 100 credits per level.
#pragma once
#include <array>
#include <string>

namespace fg {

struct ShopOffer {
    std::string icon;
    std::string title;
    std::string description;
    // What the completed video grants, handed over in `adbonus`.
    std::string adbonus;
};

// The offers' texts for a player at `level`; the credits amount is written in plain
// digits, without a thousands separator ("$1200" at level 12).
std::array<ShopOffer, 3> shop_offers(int level);

} // namespace fg
