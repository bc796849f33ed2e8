#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fg {
namespace {

[[noreturn]] void fail_with_errno(const char* what)
{
    throw DocumentError(std::string(what) + " (" + std::strerror(errno) + ")");
}

std::string read_whole_file(const std::filesystem::path& path)
{
    // Non-blocking, so that a named pipe cannot hang the game; it is refused below.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        fail_with_errno("the document cannot be opened");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail_with_errno("the document cannot be examined");
    if (!S_ISREG(info.st_mode))
        throw DocumentError("the document is not a regular file");

    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0)
            return text;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail_with_errno("the document cannot be read");
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > max_document_bytes)
            throw DocumentError("the document is too large");
    }
}

} // namespace

nlohmann::json parse_document(std::string_view text)
{
    if (text.empty())
        throw DocumentError("the document is empty");
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        throw DocumentError("the document is not valid JSON");
    return value;
}

nlohmann::json loadDocument(const std::string& file_name, const std::filesystem::path& directory)
{
    return parse_document(read_whole_file(directory / file_name));
}

} // namespace fg
