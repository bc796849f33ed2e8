/*
 * Makes the three offers afresh at each call; only the credits amount depends on the level.
 */
#include "screens/shop/shop_offers.hpp"

#include <cstdint>

namespace fg {

std::array<ShopOffer, 3> shop_offers(int level)
{
    // Level 3 gives "$300". The product is formed in 64 bits, so no int level can overflow it.
    const std::string amount = "$" + std::to_string(std::int64_t{100} * level);
    return {{
        {"images/double.png", "Double Payouts", "All payouts will be doubled for 5 minutes", "double"},
        {"images/coin2.png", "Get " + amount, "Increase your credits by " + amount, "coins"},
        {"images/lucky.png", "Improve Your Luck", "Your odds of winning will be increased for 5 minutes", "lucky"},
    }};
}

} // namespace fg
