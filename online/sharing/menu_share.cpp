/*
 * Joins the Facebook post to its reward, so that on_paid hears only of a post that paid.
 */
#include "online/sharing/menu_share.hpp"

#include "online/sharing/facebook_post.hpp"

namespace fg {

void share_from_menu(Game& game, std::function<void()> on_paid)
{
    post_to_facebook(game, [&game, on_paid = std::move(on_paid)] {
        if (pay_share_reward(game) && on_paid)
            on_paid();
    });
}

bool pay_share_reward(Game& game)
{
    Stores& s = game.stores;
    const std::int64_t now = game.engine.clock().now();
    // Strictly later: paid at 1000, the timer becomes 87400, and a post at 87400 pays nothing
    // while one at 87401 does.
    if (!(now > s.fbtimer))
        return false;
    s.fbtimer = now + share_interval;
    s.save_fbtimer();
    s.playerscores.totalcredits += share_reward;
    s.save_playerscores();
    game.updatemainmenu();
    return true;
}

} // namespace fg
