// When a cached picture was made and last drawn, counted in frames, and when it may go: once
// no frame has drawn it for `unused_frames_kept` frames, and at once when the frame after the
// one it was made in did not draw it. A picture that grows or counts on is made anew in every
// frame, and kept a second, each frame's copy would hold memory for nothing; one that frames
// go on drawing stays, and so does one drawn again after a pause.
#pragma once
#include <cstdint>

namespace fg {

struct FrameUse {
    static constexpr std::uint64_t unused_frames_kept = 60;
    std::uint64_t made_in = 0;
    std::uint64_t drawn_in = 0; // the frame that last drew it

    explicit FrameUse(std::uint64_t frame) : made_in(frame), drawn_in(frame) {}
    // Whether it may go when `frame` begins.
    bool spent(std::uint64_t frame) const
    {
        const bool drawn_once = drawn_in == made_in;
        return drawn_in + unused_frames_kept < frame || (drawn_once && drawn_in + 1 < frame);
    }
};

} // namespace fg
