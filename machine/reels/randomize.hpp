// Drawing the nine result cells of a spin and the blur strips shown while the reels turn.
//
// The draw is a template on its random source so that simulations and benchmarks inline it;
// the game passes its fg::RandomSource through the overloads at the end.
#pragma once
#include <array>
#include <concepts>
#include <type_traits>

#include "machine/reels/paylines.hpp"
#include "machine/reels/symbols.hpp"
#include "platform/core/random_source.hpp"

namespace fg::reels {

// One result cell keeps the frame drawn for it; its symbol is that frame's `reel` name.
struct ResultCell {
    int randomreel = first_reel_frame;
    constexpr Symbol symbol() const { return symbol_of_frame(randomreel); }
    friend constexpr bool operator==(const ResultCell&, const ResultCell&) = default;
};
// Indexed by cell number minus one.
using ResultCells = std::array<ResultCell, cell_count>;

inline constexpr int blur_frames_per_reel = 6;
using BlurStrip = std::array<int, blur_frames_per_reel>;
using BlurStrips = std::array<BlurStrip, 3>; // reels 1, 2, 3

// Anything that yields a uniform whole number from lo to hi, both included: a callable
// uniform(lo, hi), or an object with a member uniform(lo, hi) such as fg::RandomSource.
template <class G>
concept UniformSource =
    requires(G& g, int lo, int hi) { { g(lo, hi) } -> std::convertible_to<int>; } ||
    requires(G& g, int lo, int hi) { { g.uniform(lo, hi) } -> std::convertible_to<int>; };

namespace detail {
template <class G>
int uniform(G& g, int lo, int hi) {
    if constexpr (requires { { g(lo, hi) } -> std::convertible_to<int>; })
        return static_cast<int>(g(lo, hi));
    else
        return static_cast<int>(g.uniform(lo, hi));
}
} // namespace detail

// One frame for a cell of the given reel (1 to 3). Reels 1 and 2 draw again while the frame is
// the bonus, so they choose evenly among the other 29 frames; on reel 3 the first draw stands.
template <class G>
    requires UniformSource<std::remove_reference_t<G>>
int drawframe(G&& uniform, int reel) {
    int frame = detail::uniform(uniform, first_reel_frame, last_reel_frame);
    if (reel < 3)
        while (frame == bonus_frame) frame = detail::uniform(uniform, first_reel_frame, last_reel_frame);
    return frame;
}

// The nine result cells, drawn one after another in the order 1 to 9, each on its own:
// nothing ties the cells of one reel together, so a reel may show one symbol three times.
template <class G>
    requires UniformSource<std::remove_reference_t<G>>
ResultCells randomize(G&& uniform) {
    ResultCells cells;
    for (int cell = 1; cell <= cell_count; ++cell)
        cells[cell - 1].randomreel = drawframe(uniform, reel_of_cell(cell));
    return cells;
}

// Six frames per reel for the strips that blur past while the reels spin; never part of a result.
template <class G>
    requires UniformSource<std::remove_reference_t<G>>
BlurStrips randomrandomize(G&& uniform) {
    BlurStrips strips;
    for (int reel = 1; reel <= 3; ++reel)
        for (int& frame : strips[reel - 1]) frame = drawframe(uniform, reel);
    return strips;
}

ResultCells randomize(RandomSource& random);
BlurStrips randomrandomize(RandomSource& random);

} // namespace fg::reels
