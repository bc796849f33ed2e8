// The links that the game shares or opens, from the build settings. A link that is missing
// or empty is never shared: the caller leaves out the words that introduce it, and the
// missing link is logged the first time it is wanted.
#pragma once
#include "app/game.hpp"

#include <optional>
#include <string>

namespace fg {

// The link under "links" in the settings ("storePageLink", "downloadLinkIos", ...).
std::optional<std::string> shared_link(Game& game, const std::string& key);

} // namespace fg
