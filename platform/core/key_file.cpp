/*
 * Stores the keys as one JSON object and keeps nothing in memory between calls. Each read parses
 * the file anew, and each change reads everything, edits it and replaces the file through a
 * temporary neighbour.
 */
#include "platform/core/key_file.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace fg {

namespace {

nlohmann::json read_all(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return nlohmann::json::object();
    auto value = nlohmann::json::parse(in, nullptr, false);
    // Text that does not parse or is not an object counts as an empty store.
    return value.is_object() ? value : nlohmann::json::object();
}

// Writes `text` to `path` through a temporary file that only the owner can read, so
// nothing in the file is readable by others, not even for a moment.
bool write_private(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL insists on a newly created file, so the owner-only mode applies from the start.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so the old file is replaced only once the new contents
    // are written out.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> KeyFile::get(const std::string& key) const
{
    const auto all = read_all(m_path);
    auto it = all.find(key);
    if (it == all.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

bool KeyFile::set(const std::string& key, const std::string& value)
{
    auto all = read_all(m_path);
    all[key] = value;
    return write_private(m_path, all.dump());
}

bool KeyFile::erase(const std::string& key)
{
    auto all = read_all(m_path);
    // Erasing an absent key still rewrites the file and reports that write's result.
    all.erase(key);
    return write_private(m_path, all.dump());
}

} // namespace fg
