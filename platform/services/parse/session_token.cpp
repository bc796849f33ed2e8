#include "platform/services/parse/session_token.hpp"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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

// Writes `text` to `path` through a temporary file that only the owner can read, so
// the token is never readable by others, not even for a moment.
bool write_private(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".session.tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Other writers of the key file may leave it readable by others; a file that holds a
// session is made owner-only again whenever the session is looked up.
void keep_private(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

} // namespace

SessionToken SessionToken::in(const std::string& documents_dir)
{
    return SessionToken((std::filesystem::path(documents_dir) / "keyfile.json").string());
}

std::optional<std::string> SessionToken::get() const
{
    const auto all = read_all(m_path);
    const auto token = all.find(key);
    if (token == all.end() || !token->is_string() || token->get<std::string>().empty())
        return std::nullopt;
    keep_private(m_path);
    return token->get<std::string>();
}

void SessionToken::keep(const std::string& token) { write(token); }

void SessionToken::forget()
{
    if (get())
        write(std::nullopt);
}

void SessionToken::write(const std::optional<std::string>& token)
{
    auto all = read_all(m_path);
    if (token)
        all[key] = *token;
    else
        all.erase(key);
    write_private(m_path, all.dump());
}

} // namespace fg
