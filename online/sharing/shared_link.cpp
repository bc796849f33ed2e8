/*
 * Looks a link up in the build settings and treats an empty value as no link.
 */
#include "online/sharing/shared_link.hpp"

#include "online/sharing/build_settings.hpp"

namespace fg {

std::optional<std::string> shared_link(Game& game, const std::string& key)
{
    const std::string link = build_setting(game.engine, ("/links/" + key).c_str());
    if (!link.empty())
        return link;
    // insert reports true only for a new key, which keeps the log to one line per key.
    if (game.missing_links.insert(key).second)
        game.engine.log().console("no " + key + " in the settings: shared without it");
    return std::nullopt;
}

} // namespace fg
