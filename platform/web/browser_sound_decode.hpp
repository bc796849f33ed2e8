// Sounds decoded by the browser, off the page's thread (Web Audio's decodeAudioData, at
// the sound device's own rate), then copied into the mixer's format a part in each step.
#pragma once
#include "platform/audio/stepped_decode.hpp"

namespace fg {

std::unique_ptr<SteppedDecode> browser_sound_decode(const std::string& path, const MixFormat& format);

} // namespace fg
