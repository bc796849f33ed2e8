#include "platform/services/parse/session_token.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fg {

namespace {

// A key file written before its writes were owner-only may still be readable by others;
// a file that holds a session is made owner-only again whenever the session is looked up.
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
    const auto token = m_file.get(key);
    if (!token || token->empty())
        return std::nullopt;
    keep_private(m_file.path());
    return token;
}

void SessionToken::keep(const std::string& token) { m_file.set(key, token); }

void SessionToken::forget()
{
    if (get())
        m_file.erase(key);
}

} // namespace fg
