/*
 * Passes documents to the page's script, which keeps the text at once and starts the folder's
 * copying when asked.
 */
#include "platform/web/document_sync.hpp"

#include <emscripten/emscripten.h>

#include <array>

namespace fg {
namespace {

EM_JS(void, keep_in_page, (const char* name, const char* text, char* reason, int size), {
    stringToUTF8(Module.keepDocument(UTF8ToString(name), UTF8ToString(text)), reason, size);
});

} // namespace

std::string keep_document(const std::string& file_name, const std::string& text)
{
    // The buffer holds the closing zero too, so a reason over 255 bytes arrives cut short.
    std::array<char, 256> reason{};
    keep_in_page(file_name.c_str(), text.c_str(), reason.data(), static_cast<int>(reason.size()));
    return reason.data();
}

void persist_documents()
{
    EM_ASM({ Module.persistDocuments(); });
}

} // namespace fg
