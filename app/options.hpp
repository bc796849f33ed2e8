// The command line of the game: the driver contract's options.
#pragma once
#include "platform/engine.hpp"

#include <string>
#include <vector>

namespace fg {

struct LaunchOptions {
    EngineOptions engine;
    bool driver = false;
    bool stats = false; // print the frame figures at exit
};

// Throws std::invalid_argument with a message that names the bad option.
LaunchOptions parse_options(const std::vector<std::string>& args, const std::string& executable_dir);
// The user's data directory for the game: $XDG_DATA_HOME/fennigold or ~/.local/share/fennigold.
std::string default_documents_dir();
// Where images/ and sounds/ live: beside the executable's folder or in the source tree.
std::string find_resource_dir(const std::string& executable_dir);
const char* usage();

} // namespace fg
