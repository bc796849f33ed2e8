/*
 * Reads a store document and decodes it to a JSON value, raising DocumentError on failure.
 * loadDocument() passes the whole text of the file to parse_document(), which tries the text as it
 * is and, only if that fails, once more with numbers too large for a double turned into texts. No
 * field is judged here.
 */
#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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
    // fstat looks at the opened file, not at the path again, so the type check holds for the very
    // file that is read.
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
        // Checked after each block, so memory stays bounded by the limit and one buffer even if
        // the file grows while it is read. A text of exactly the limit passes.
        if (text.size() > max_document_bytes)
            throw DocumentError("the document is too large");
    }
}

bool number_character(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The parser refuses a whole document for one number too large for a double (1e400). Such
// a number is turned into a text of its digits, so that it costs its own field only.
std::string quote_unrepresentable_numbers(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool in_string = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string) {
            out += c;
            // The character after a backslash is copied along, so an escaped quote does not end
            // the string.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                in_string = false;
            ++i;
            continue;
        }
        if (c == '"') {
            in_string = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && number_character(text[end]))
                ++end;
            const std::string number(text.substr(i, end - i));
            // strtod does not reset errno on success. A number too small for a double may also set
            // ERANGE but is not infinite, so it stays as it is.
            errno = 0;
            const double value = std::strtod(number.c_str(), nullptr);
            out += (errno == ERANGE && std::isinf(value)) ? "\"" + number + "\"" : number;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

nlohmann::json parse_document(std::string_view text)
{
    if (text.empty())
        throw DocumentError("the document is empty");
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With progressive at 1e400 and level at 5, the second parse keeps the 5 and holds 1e400 as a
    // text.
    if (value.is_discarded())
        value = nlohmann::json::parse(quote_unrepresentable_numbers(text), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        throw DocumentError("the document is not valid JSON");
    return value;
}

nlohmann::json loadDocument(const std::string& file_name, const std::filesystem::path& directory)
{
    return parse_document(read_whole_file(directory / file_name));
}

} // namespace fg
