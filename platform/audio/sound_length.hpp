// The length of a sound file, read from the file itself with the decoder the mixer plays it
// with, so that it is known without an audio device.
#pragma once
#include <string>

namespace fg {

// Milliseconds of sound in the MP3 file at `path`; 0 when it cannot be read.
int sound_length_ms(const std::string& path);

} // namespace fg
