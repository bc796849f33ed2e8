// The presence test of the stores: can a file of that name be opened for reading in a
// directory? Without a directory it looks in the game's read-only resource directory,
// which the entry point sets once at start-up (until then, the working directory).
#pragma once
#include <filesystem>
#include <string>

namespace fg {

// Throws std::invalid_argument("fileName is missing") for an empty name: a programming error.
bool fileExists(const std::string& file_name, const std::filesystem::path& directory);
bool fileExists(const std::string& file_name);

void set_resource_directory(std::filesystem::path directory);
const std::filesystem::path& resource_directory();

} // namespace fg
