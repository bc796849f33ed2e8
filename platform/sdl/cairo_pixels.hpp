// Cairo's premultiplied pixels as pictures keep them. Shapes and text take cairo's pixels to
// straight alpha, each by its own rounding, and pictures premultiply them again; a table of
// what that round trip makes of each channel at each alpha gives the same pixels at one
// lookup a channel, where there had been a division and a multiplication.
#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>

namespace fg {

class CairoPixels {
public:
    // `straight(channel, alpha)`: the straight channel a premultiplied one is taken to.
    using Straighten = Uint32 (*)(Uint32 channel, Uint32 alpha);
    explicit CairoPixels(Straighten straight);
    // `count` of cairo's pixels from `from` into `to` (which may be `from`), premultiplied
    // as a picture premultiplies them made straight.
    void convert(const Uint32* from, Uint32* to, std::size_t count) const;

private:
    std::array<Uint8, 256 * 256> m_again{}; // [alpha * 256 + channel]
};

} // namespace fg
