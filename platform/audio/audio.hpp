// Sounds: load, know the length, play once, in an endless loop or cut to a length, stop all.
// Every play is logged for the driver; with no audio device the game runs silent and
// still knows every length.
#pragma once
#include <string>

namespace fg {

enum class PlayMode { once, loop, cut };

class Audio {
public:
    virtual ~Audio() = default;
    // Length in milliseconds of a sound under the resource directory ("sounds/spin.mp3"); 0 if unreadable.
    virtual int length_ms(const std::string& file) = 0;
    // `cut_ms` applies to PlayMode::cut only.
    virtual void play(const std::string& file, PlayMode mode = PlayMode::once, int cut_ms = 0) = 0;
    virtual void stop_all() = 0;
};

const char* play_mode_name(PlayMode mode);

} // namespace fg
