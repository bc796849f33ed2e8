// The frame as it was after its lowest steps, kept while those steps stay the same from
// frame to frame (the backdrop under a busy scene). Steps are painted in order and each
// pixel depends only on the pixel under it, so a frame whose lowest steps are those of the
// base starts from a copy of the base inside its damage and paints only the steps above:
// the same pixels as painting them all.
#pragma once
#include "platform/sdl/paint_op.hpp"
#include "platform/sdl/picture.hpp"

#include <cstddef>
#include <vector>

namespace fg {

class KeptBase {
public:
    // How many of `steps`' lowest steps the base holds: all of its own when they begin
    // `steps`, else none.
    std::size_t held_in(const std::vector<PaintOp>& steps) const;
    // Whether to make a base of the lowest `steady` steps, which were alike in this frame
    // and the two before it, for a frame that paints `damaged` of its `whole` pixels: it
    // must hold more than the base it would replace, and the frame must paint enough of
    // itself again for a copy to save what painting the base whole costs.
    bool worth_making(std::size_t steady, const std::vector<PaintOp>& steps, long long damaged, long long whole) const;
    // The surface to paint the base into (width × height, made or kept), which then holds
    // `steps`' lowest `count`; null when no surface can be made.
    SDL_Surface* remake(int width, int height, const std::vector<PaintOp>& steps, std::size_t count);
    const SDL_Surface* surface() const { return m_surface.get(); }
    void forget();

private:
    SurfacePtr m_surface;
    std::vector<PaintOp> m_steps;
};

// How many steps at the start of `a` and `b` are alike.
std::size_t common_start(const std::vector<PaintOp>& a, const std::vector<PaintOp>& b);

} // namespace fg
