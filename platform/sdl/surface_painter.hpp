// Paints into a surface in memory (the headless frame): a picture drawn scaled or rotated
// is resampled once into its on-screen shape and from then on only blended, which keeps a
// frame cheap without graphics hardware.
#pragma once
#include "platform/sdl/picture_painter.hpp"
#include "platform/sdl/pixel_ops.hpp"

#include <map>
#include <set>
#include <tuple>

namespace fg {

class SurfacePainter final : public PicturePainter {
public:
    SurfacePainter(SDL_Surface& target, ImageLibrary& images, FontLibrary& fonts)
        : PicturePainter(images, fonts), m_target(target), m_clip{0, 0, target.w, target.h}
    {
    }
    // A new frame: what was drawn alike in the last one counts as steady.
    void clear(Uint32 argb);

protected:
    void draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height, const Affine& m,
                      double alpha, Color tint) override;
    void fill(const SDL_FRect& box, Color color, double alpha) override;
    void clip_changed(const SDL_Rect* clip) override;

private:
    using Key = std::tuple<std::uint64_t, int, int, int, int, long, long, long, long>;
    const Resampled& resampled(const Key& key, const Picture& picture, const SDL_Rect& source, double width,
                               double height, const Affine& m);
    static Key key_of(const Picture& picture, const SDL_Rect& source, double width, double height, const Affine& m);

    SDL_Surface& m_target;
    SDL_Rect m_clip;
    std::map<Key, Resampled> m_resampled;
    long long m_resampled_pixels = 0;
    // What was drawn in this frame and the last: a picture drawn alike in two frames is
    // worth resampling once; one whose transform keeps changing is drawn straight.
    std::set<Key> m_drawn, m_drawn_before;
};

} // namespace fg
