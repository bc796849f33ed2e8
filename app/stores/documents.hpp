// Reading and writing one store document. Both raise DocumentError on failure; the
// stores catch it, so that no caller outside them ever sees a failed load or save.
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fg {

// Documents are a few dozen bytes; anything far larger is not one of ours.
inline constexpr std::size_t max_document_bytes = 1 << 20;

// The decoded JSON value of a document's text.
nlohmann::json parse_document(std::string_view text);

// The decoded JSON value of the named document in `directory`.
nlohmann::json loadDocument(const std::string& file_name, const std::filesystem::path& directory);

// Replaces the named document atomically: the value goes to a temporary file beside it,
// reaches the disk, and is then renamed over the document. At every instant the
// document is either the old one or the new one. A document that already holds the very
// bytes of the value is left untouched (in the browser it is written all the same).
void saveDocument(const nlohmann::json& value, const std::string& file_name,
                  const std::filesystem::path& directory);

} // namespace fg
