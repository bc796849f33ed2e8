/*
 * Turns drawing calls into steps queued on the paint bands, and runs them all when the frame ends.
 * A picture takes one of three routes: a plain blend when it is whole and unscaled, a direct
 * transformed draw, or a blend of a cached resampling. The cache is a list in order of use plus a
 * map into it, and queued steps hold pointers to its entries, so it is trimmed only after
 * painting. begin_frame turns the last frame's shapes into seen ones, which decides between the
 * last two routes.
 */
#include "platform/sdl/surface_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/sdl/halved_grid.hpp"

namespace fg {

namespace {
// The memory resamplings may keep: four frames of the target's size, and never less than
// this, so that a small frame still keeps what a busy scene reuses.
constexpr long long least_resampled_bytes = 8ll << 20;
constexpr int resampled_rows_a_task = 32;
constexpr std::size_t most_seen = 1 << 14; // resamplings remembered as seen, before starting afresh
// Clamped before the cast, so an alpha or tint beyond 1 gives 255 instead of wrapping; 0.5 gives
// 128.
Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
long long pixel_count(const Resampled& r) { return r.surface ? static_cast<long long>(r.surface->w) * r.surface->h : 0; }
// Cells of a sheet (a sprite's frames) drawn rotated, as the celebrations' coins fly, stand
// on whole pixels: to the eye the same as anywhere for a thing in flight, and a cell that
// moves shows again in the same shape wherever it goes, so that it is resampled once and
// from then on only blended. Cells drawn upright (the reels' symbols) stay where they are.
Affine on_whole_pixels(const Affine& m) { return {m.a, m.b, m.c, m.d, std::round(m.tx), std::round(m.ty)}; }
// A step's reach with a pixel to spare on each side, against rounding where it is placed.
SDL_Rect widened(const SDL_Rect& r) { return {r.x - 1, r.y - 1, r.w + 2, r.h + 2}; }
} // namespace

// Doubles are compared exactly, as a tolerance could make two keys equal whose hashes differ,
// which the map does not allow.
bool SurfacePainter::Key::operator==(const Key& o) const
{
    return serial == o.serial && SDL_RectEquals(&source, &o.source) && width == o.width && height == o.height &&
           m.a == o.m.a && m.b == o.m.b && m.c == o.m.c && m.d == o.m.d && m.tx == o.m.tx && m.ty == o.m.ty;
}

// Covers every field that equality compares. The seen sets keep only this hash, so a field left
// out here would make different shapes count as the same one.
std::size_t SurfacePainter::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<std::uint64_t>{}(k.serial);
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h})
        mix(h, std::size_t(unsigned(v)));
    for (double v : {k.width, k.height, k.m.a, k.m.b, k.m.c, k.m.d, k.m.tx, k.m.ty})
        mix(h, std::hash<double>{}(v));
    return h;
}

// The picture's premultiplied pixels must exist. The reference returned stays good while other
// entries come and go, as list nodes do not move; only trimming ends it.
const Resampled& SurfacePainter::resampled(const Key& key, const Picture& picture, SampleGrid grid)
{
    if (auto it = m_resampled.find(key); it != m_resampled.end()) {
        // Splicing relinks the node at the front without copying it, so the iterator kept in the
        // map stays valid.
        m_recent.splice(m_recent.begin(), m_recent, it->second);
        return it->second->second;
    }
    const SDL_Surface* pixels = picture.premultiplied();
    const ClearTiles* clear = picture.clear_tiles();
    m_recent.emplace_front(key, resample_unfilled(*pixels, key.source, key.width, key.height, key.m));
    m_resampled.emplace(key, m_recent.begin());
    Resampled& made = m_recent.front().second;
    m_resampled_pixels += pixel_count(made);
    // Sampled by the paint threads in runs of rows, before any step draws it.
    const int rows = made.surface ? made.surface->h : 0;
    // A surface of 70 rows gives runs from 0, 32 and 64, the last one asking for rows up to 96.
    // The key is captured by copy because the caller's is gone when the task runs.
    for (int from = 0; from < rows; from += resampled_rows_a_task)
        m_bands.prepare([pixels, clear, key, &made, from, grid] {
            resample_rows(*pixels, key.source, key.width, key.height, key.m, made, from, from + resampled_rows_a_task,
                          clear, grid);
        });
    return made;
}

void SurfacePainter::trim_resampled()
{
    // Both sides are in bytes: a 1920 by 1080 target with a pitch of 7680 allows about 33 million,
    // while a 640 by 360 one falls back to the 8 MiB floor.
    const long long budget = std::max(least_resampled_bytes, 4ll * m_target->h * m_target->pitch);
    // The newest entry stays even if it alone exceeds the budget.
    while (m_resampled_pixels * 4 > budget && m_recent.size() > 1) {
        const auto& oldest = m_recent.back();
        m_resampled_pixels -= pixel_count(oldest.second);
        m_resampled.erase(oldest.first);
        // Popped last, since `oldest` refers into this node and its key is needed for the map.
        m_recent.pop_back();
    }
}

void SurfacePainter::draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                                  const Affine& m, double alpha, Color tint)
{
    const SDL_Surface* pixels = picture.premultiplied();
    if (!pixels)
        return;
    const SDL_Rect src = source ? *source : SDL_Rect{0, 0, picture.width(), picture.height()};
    const Modulate mod{byte(tint.r), byte(tint.g), byte(tint.b), byte(alpha * tint.a)};
    // Within half a pixel counts as unscaled: 100 pixels drawn 100.3 wide are blended as they are.
    // A mirrored picture has a negative product and fails the test.
    const bool unscaled = m.axis_aligned() && std::abs(m.a * width - src.w) < 0.5 && std::abs(m.d * height - src.h) < 0.5;
    if (unscaled && src.x == 0 && src.y == 0 && src.w == picture.width() && src.h == picture.height()) {
        const int x = int(std::lround(m.tx)), y = int(std::lround(m.ty));
        m_bands.add(m_clip, {x, y, pixels->w, pixels->h},
                    [this, pixels, x, y, mod](const SDL_Rect& clip) { blend(*pixels, *m_target, x, y, clip, mod); });
        return;
    }
    const bool flying_cell = source && (!m.axis_aligned() || m_moving_sheets.count(picture.serial));
    const Affine at = flying_cell ? on_whole_pixels(m) : m;
    // Only the fraction of the position enters the key, so the same shape at x 12.25 and at 40.25
    // shares one resampling.
    const Key key{picture.serial, src, width, height, pixel_fraction(at)};
    const std::size_t hash = KeyHash{}(key);
    // Goes into this frame's set, not the one tested below, so a shape drawn twice in its first
    // frame is not taken for a returning one.
    m_seen_now.insert(hash);
    const SDL_Rect reach = widened(covered_pixels(width, height, at));
    const SampleGrid grid = grid_for(picture, src, width, height, at);
    // A flying cell shows again as its sprite's frames come round: worth making at once.
    if (!flying_cell && !m_seen.count(hash) && !m_resampled.count(key)) {
        const ClearTiles* clear = picture.clear_tiles();
        m_bands.add(m_clip, reach, [this, pixels, clear, src, width, height, at, mod, grid](const SDL_Rect& clip) {
            draw_transformed(*pixels, src, width, height, at, *m_target, clip, mod, clear, grid);
        });
        return;
    }
    const Resampled* made = &resampled(key, picture, grid);
    m_bands.add(m_clip, reach,
                [this, made, at, mod](const SDL_Rect& clip) { blend_resampled(*made, at, *m_target, clip, mod); });
}

SampleGrid SurfacePainter::grid_for(const Picture& picture, const SDL_Rect& source, double width, double height,
                                    const Affine& m) const
{
    return halved_grid_suits(picture, source, width, height, m, (long long)m_target->w * m_target->h)
               ? SampleGrid::halved
               : SampleGrid::every_pixel;
}

void SurfacePainter::prepare_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                                     const Affine& m)
{
    // The source is tested last on purpose: a whole picture still gets its clear tiles found
    // before the return.
    if (!picture.premultiplied() || !picture.clear_tiles() || !source)
        return;
    m_moving_sheets.insert(picture.serial);
    const Affine at = on_whole_pixels(m);
    resampled(Key{picture.serial, *source, width, height, pixel_fraction(at)}, picture,
              grid_for(picture, *source, width, height, at));
    // Runs the row tasks just queued, so the cell is filled before any frame draws it.
    m_bands.paint();
}

void SurfacePainter::fill(const SDL_FRect& box, Color color, double alpha)
{
    // Edges are rounded, not the width, so that adjoining boxes meet: x 10.4 and width 5.2 cover
    // 10 to 16, and a box starting at 15.6 starts at 16.
    const SDL_Rect pixels{int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.x + box.w)) - int(std::lround(box.x)),
                          int(std::lround(box.y + box.h)) - int(std::lround(box.y))};
    const Uint32 argb = (Uint32(byte(color.a * alpha)) << 24) | (Uint32(byte(color.r)) << 16) |
                        (Uint32(byte(color.g)) << 8) | Uint32(byte(color.b));
    m_bands.add(m_clip, widened(pixels),
                [this, pixels, argb](const SDL_Rect& clip) { blend_fill(*m_target, pixels, clip, argb); });
}

void SurfacePainter::begin_frame()
{
    // Emptied before the merge, so the last frame's shapes are still remembered.
    if (m_seen.size() > most_seen)
        m_seen.clear();
    m_seen.merge(m_seen_now);
    // Merging leaves behind the hashes already in the other set, hence the clear.
    m_seen_now.clear();
}

void SurfacePainter::clear(const SDL_Rect& box, Uint32 argb)
{
    m_bands.add(box, box, [this, argb](const SDL_Rect& clip) { SDL_FillRect(m_target, &clip, argb); });
}

void SurfacePainter::copy(const SDL_Surface& from, const SDL_Rect& box)
{
    m_bands.add(box, box, [this, &from](const SDL_Rect& clip) {
        // memcpy does no clipping of its own, so the area is first cut to the target. Each surface
        // steps by its own pitch, as row padding may differ.
        const SDL_Rect whole{0, 0, m_target->w, m_target->h};
        SDL_Rect area;
        if (!SDL_IntersectRect(&clip, &whole, &area))
            return;
        for (int y = area.y; y < area.y + area.h; ++y)
            std::memcpy(static_cast<Uint8*>(m_target->pixels) + std::ptrdiff_t(y) * m_target->pitch + area.x * 4,
                        static_cast<const Uint8*>(from.pixels) + std::ptrdiff_t(y) * from.pitch + area.x * 4,
                        std::size_t(area.w) * 4);
    });
}

void SurfacePainter::retarget(SDL_Surface& target)
{
    // Queued steps read this pointer when they run, not when they are added, so changing it
    // mid-pass would redirect them.
    m_target = &target;
    m_clip = {0, 0, target.w, target.h};
}

void SurfacePainter::end_frame()
{
    m_bands.paint();
    trim_resampled();
}

void SurfacePainter::clip_changed(const SDL_Rect* clip) { m_clip = clip ? *clip : SDL_Rect{0, 0, m_target->w, m_target->h}; }

} // namespace fg
