// Text as the reader sees its characters: user-perceived characters (grapheme clusters,
// Unicode TR 29), so that a cut never parts a letter from its marks or vowels, nor an emoji
// sequence into other emoji.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace fg {

// The byte offsets where the grapheme clusters of a UTF-8 text begin, and its end.
std::vector<std::size_t> grapheme_boundaries(std::string_view text);

// The longest prefix of whole grapheme clusters that is at most `max_bytes` long.
std::string_view grapheme_prefix(std::string_view text, std::size_t max_bytes);

} // namespace fg
