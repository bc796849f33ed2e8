// The length of an MP3 stream read from its frame headers alone, for a platform whose
// mixer has no decoder to ask (the browser): frames are counted, an encoder's gapless
// delay and padding (the LAME tag) are taken off as a decoder does.
#pragma once
#include <string_view>

namespace fg {

// Milliseconds of sound in the bytes of an MP3 file; 0 when they hold no MPEG audio frame.
int mp3_length_ms(std::string_view bytes);

} // namespace fg
