#include "platform/core/key_file.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fg {

namespace {
nlohmann::json read_all(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return nlohmann::json::object();
    auto value = nlohmann::json::parse(in, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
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

// The file holds the push token and the backend session: readable by its owner only,
// from the moment it is created.
void KeyFile::set(const std::string& key, const std::string& value)
{
    auto all = read_all(m_path);
    all[key] = value;
    const std::string text = all.dump();
    const std::string temp = m_path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::rename(temp, m_path, ignored);
}

} // namespace fg
