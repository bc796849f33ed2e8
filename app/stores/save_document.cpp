#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/unique_fd.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/document_sync.hpp"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fg {
namespace {

[[noreturn]] void fail_with_errno(const char* what)
{
    throw DocumentError(std::string(what) + " (" + std::strerror(errno) + ")");
}

void write_all(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail_with_errno("the temporary file cannot be written");
        }
        written += static_cast<std::size_t>(count);
    }
}

// Writes the whole text to a fresh file and makes sure it is on the disk before the
// rename can make it visible under the document's name.
void write_durably(UniqueFd& fd, const std::string& text)
{
    write_all(fd.get(), text);
    if (::fsync(fd.get()) != 0)
        fail_with_errno("the temporary file cannot be flushed to disk");
    if (::close(fd.release()) != 0)
        fail_with_errno("the temporary file cannot be closed");
}

// Makes the rename itself survive a power cut. The document is already replaced when
// this runs, so a failure here changes nothing for the caller.
void sync_directory(const std::filesystem::path& directory)
{
    const UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

#ifndef __EMSCRIPTEN__
// Whether the document is a regular file of exactly these bytes. Such a save changes
// nothing on the disk, and is left out: the boosts save theirs every second, mostly
// unchanged, and each rewrite would wait for two flushes to the disk.
bool holds_already(const std::filesystem::path& target, const std::string& text)
{
    const UniqueFd fd(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size != static_cast<off_t>(text.size()))
        return false;
    std::string held(text.size(), '\0');
    std::size_t got = 0;
    while (got < held.size()) {
        const ssize_t count = ::read(fd.get(), held.data() + got, held.size() - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    return held == text;
}
#endif

#ifdef __EMSCRIPTEN__
// In the browser the documents folder is in memory until IndexedDB has it; the save is
// durable once the page has kept its own copy, so that copy comes before the rename.
void keep_in_browser(const std::string& file_name, const std::string& text)
{
    const std::string refused = keep_document(file_name, text);
    if (!refused.empty())
        throw DocumentError("the browser refuses to store it (" + refused + ")");
}
#endif

} // namespace

void saveDocument(const nlohmann::json& value, const std::string& file_name,
                  const std::filesystem::path& directory)
{
    // Texts typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::filesystem::path target = directory / file_name;
#ifndef __EMSCRIPTEN__
    if (holds_already(target, text))
        return;
#endif

    // A hidden name beside the document: same file system, so the rename is atomic, and
    // never taken for a document itself.
    std::string temporary = (directory / ("." + file_name + ".XXXXXX")).string();
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        fail_with_errno("the temporary file cannot be created");
    try {
        write_durably(fd, text);
#ifdef __EMSCRIPTEN__
        keep_in_browser(file_name, text);
#endif
        if (std::rename(temporary.c_str(), target.c_str()) != 0)
            fail_with_errno("the old document cannot be replaced");
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    sync_directory(directory);
#ifdef __EMSCRIPTEN__
    persist_documents();
#endif
}

} // namespace fg
