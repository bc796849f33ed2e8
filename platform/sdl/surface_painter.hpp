// Paints into a surface in memory (the headless frame, or a window's surface where there is
// no graphics hardware): the first time a picture drawn scaled or rotated shows in its
// on-screen shape and place within a pixel it is drawn straight; when it shows so again,
// standing still or moving by whole pixels, it is resampled once into that shape and from
// then on only blended. Both ways give the same pixels. Cells of a sheet drawn rotated stand
// on whole pixels and are resampled the first time they show, so that a flying sprite is
// resampled once for each of its frames. The drawing itself is shared by the paint threads,
// in bands, once a frame's pass is over. A large, soft picture drawn magnified is sampled on
// the halved grid (see halved_grid.hpp), both ways alike.
#pragma once
#include "platform/sdl/paint_bands.hpp"
#include "platform/sdl/picture_painter.hpp"
#include "platform/sdl/pixel_ops.hpp"

#include <list>
#include <unordered_map>
#include <unordered_set>

namespace fg {

class SurfacePainter final : public PicturePainter {
public:
    SurfacePainter(SDL_Surface& target, ImageLibrary& images, FontLibrary& fonts,
                   int threads = PaintWorkers::preferred_threads())
        : PicturePainter(images, fonts), m_target(&target), m_clip{0, 0, target.w, target.h}, m_bands(target.h, threads)
    {
    }
    SDL_Surface& target() { return *m_target; }
    // The passes from now on paint into `target`, of the same size (between passes only).
    void retarget(SDL_Surface& target);
    // A new frame: the resamplings drawn in the last one count as seen.
    void begin_frame();
    // Fills a rectangle of the target with an opaque colour.
    void clear(const SDL_Rect& box, Uint32 argb);
    // Copies a rectangle of `from`, of the target's size and kept until the pass is over, into the target.
    void copy(const SDL_Surface& from, const SDL_Rect& box);
    // The frame's pass is over: its pixels are all drawn when this returns.
    void end_frame();

protected:
    void draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height, const Affine& m,
                      double alpha, Color tint) override;
    void fill(const SDL_FRect& box, Color color, double alpha) override;
    void clip_changed(const SDL_Rect* clip) override;
    // Finds the picture's clear tiles; a cell of a sheet is resampled now, and the sheet's
    // cells stand on whole pixels from now on, as flying ones do: a sheet readied ahead is
    // one whose cells are to move (the reels' blur), and so each cell is resampled once,
    // wherever it goes.
    void prepare_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                         const Affine& m) override;

private:
    // What a resampling depends on: the picture, its source rectangle, the box and the
    // transform less its whole pixels.
    struct Key {
        std::uint64_t serial;
        SDL_Rect source;
        double width, height;
        Affine m;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    const Resampled& resampled(const Key& key, const Picture& picture, SampleGrid grid);
    // How `source` of the picture drawn so is sampled: on the halved grid where that suits it.
    SampleGrid grid_for(const Picture& picture, const SDL_Rect& source, double width, double height,
                        const Affine& m) const;
    // Forgets the least recently used resamplings beyond a memory budget (between frames
    // only, as a step held back may still draw one).
    void trim_resampled();

    SDL_Surface* m_target;
    SDL_Rect m_clip;
    // Least recently used first out, within the budget.
    std::list<std::pair<Key, Resampled>> m_recent;
    std::unordered_map<Key, decltype(m_recent)::iterator, KeyHash> m_resampled;
    long long m_resampled_pixels = 0;
    // The resamplings (by their keys' hashes) drawn in this frame, and in the frames before:
    // one seen before is worth making, as it is likely to show again.
    std::unordered_set<std::size_t> m_seen_now, m_seen;
    std::unordered_set<std::uint64_t> m_moving_sheets; // the serials of sheets readied ahead
    PaintBands m_bands;
};

} // namespace fg
