/*
 * Finds character boundaries with ICU and cuts text at them. Each call attaches its text to an
 * iterator kept per thread, then collects the offsets; the prefix function picks its cut from that
 * list. When ICU fails, the whole text counts as one cluster.
 */
#include "platform/core/graphemes.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace fg {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};
struct TextCloser {
    void operator()(UText* t) const { utext_close(t); }
};

// One character break iterator per thread: opening one loads the rules.
UBreakIterator* character_breaks()
{
    // The initialiser runs once per thread, so a failed open stays null for that thread.
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* b = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(U_SUCCESS(status) ? b : nullptr);
    }();
    return breaks.get();
}

} // namespace

std::vector<std::size_t> grapheme_boundaries(std::string_view text)
{
    // Offset 0 is put in here because the search below starts after it; empty text gives just {0}.
    std::vector<std::size_t> at{0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    UBreakIterator* breaks = character_breaks();
    if (breaks && U_SUCCESS(status))
        ubrk_setUText(breaks, utext.get(), &status);
    if (!breaks || U_FAILURE(status)) {
        if (!text.empty())
            at.push_back(text.size());
        return at;
    }
    // UTF-8 text: the iterator's indexes are byte offsets.
    for (int32_t b = ubrk_following(breaks, 0); b != UBRK_DONE; b = ubrk_next(breaks))
        at.push_back(static_cast<std::size_t>(b));
    if (at.back() != text.size())
        at.push_back(text.size());
    return at;
}

std::string_view grapheme_prefix(std::string_view text, std::size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text;
    // With clusters of 3 and 1 bytes the boundaries are 0, 3, 4: a limit of 3 keeps the first
    // cluster, a limit of 2 gives an empty prefix.
    std::size_t end = 0;
    for (std::size_t b : grapheme_boundaries(text)) {
        if (b > max_bytes)
            break;
        end = b;
    }
    return text.substr(0, end);
}

} // namespace fg
