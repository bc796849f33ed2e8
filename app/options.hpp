// The command line of the game, as docs/driver.md describes it.
#pragma once
#include "platform/engine.hpp"

#include <string>
#include <vector>

namespace fg {

struct LaunchOptions {
    EngineOptions engine;
    bool driver = false;
    bool stats = false; // print the frame figures at exit
    // --help or --version: print and end, nothing else is read.
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a message that names the bad option.
LaunchOptions parse_options(const std::vector<std::string>& args, const std::string& executable_dir);
// The user's data directory for the game: $XDG_DATA_HOME/fennigold or ~/.local/share/fennigold.
std::string default_documents_dir();
// Where images/ and sounds/ live: beside the executable, in its parent folder (a build
// folder inside the source tree), in PREFIX/share/fennigold for an executable in
// PREFIX/bin, or else in the source tree.
std::string find_resource_dir(const std::string& executable_dir);
// The settings read without --settings: for an installed game (its data in
// PREFIX/share/fennigold) the operator's file where it exists, else the shipped
// settings/fennigold.json of the resource folder.
std::string default_settings_file(const std::string& resource_dir, const std::string& operator_file);
// The folder of the running executable, whatever the working directory and however it
// was started (by path or from PATH).
std::string executable_dir(const char* argv0);
const char* usage();
const char* version();

} // namespace fg
