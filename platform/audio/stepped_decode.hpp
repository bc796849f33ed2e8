// A sound decoded a little at a time, for a platform whose frames and sounds share one
// thread (the browser): each step is short, and the samples come out in the mixer's own
// format, ready to play as they are.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace fg {

// The mixer's sample format: its rate, SDL's sample type and its channels.
struct MixFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

class SteppedDecode {
public:
    virtual ~SteppedDecode() = default;
    enum class Progress {
        waiting, // the decoder works elsewhere; nothing was done on this thread
        stepped, // a short part was done here
        done,    // the samples are whole: `take` them
        failed,  // the file cannot be decoded so
    };
    virtual Progress step() = 0;
    // The samples, allocated with SDL_malloc and given over to the caller, and their bytes.
    virtual Uint8* take(std::size_t& bytes) = 0;
};

// Starts decoding the sound file at `path` into `format`; null when it cannot start (no
// such decoder now, or the file is not there).
using SteppedDecoder = std::function<std::unique_ptr<SteppedDecode>(const std::string& path, const MixFormat& format)>;

} // namespace fg
