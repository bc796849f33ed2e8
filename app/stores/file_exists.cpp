/*
 * Tests for files by opening them, and holds the one resource directory that the test without a
 * directory uses.
 */
#include "app/stores/file_exists.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace fg {
namespace {

std::filesystem::path& resource_directory_slot()
{
    // Created on first use, so that it is ready even for a call made during static initialisation.
    static std::filesystem::path directory = ".";
    return directory;
}

} // namespace

bool fileExists(const std::string& file_name, const std::filesystem::path& directory)
{
    // An empty name would open the directory itself and so report a file.
    if (file_name.empty())
        throw std::invalid_argument("fileName is missing");
    // Non-blocking, so that a named pipe in place of a document cannot hang the game.
    const int fd = ::open((directory / file_name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool fileExists(const std::string& file_name) { return fileExists(file_name, resource_directory()); }

void set_resource_directory(std::filesystem::path directory)
{
    resource_directory_slot() = std::move(directory);
}

const std::filesystem::path& resource_directory() { return resource_directory_slot(); }

} // namespace fg
