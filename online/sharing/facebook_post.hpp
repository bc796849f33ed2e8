// The Facebook feed post: log in afresh with the one permission "publish_actions", then
// the feed dialog about the game, then a Shares object with the post's address. Every
// event of the flow is written to the console log.
#pragma once
#include "app/game.hpp"

#include <functional>

namespace fg {

// `on_posted` runs once a post is made, right after its Shares object is requested;
// never for a failed or cancelled log-in or a cancelled dialog.
void post_to_facebook(Game& game, std::function<void()> on_posted);

} // namespace fg
