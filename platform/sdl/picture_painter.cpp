/*
 * Turns image, shape, text and clip calls into steps placed in display pixels by m_view * world,
 * and passes them on through submit or submit_fill. While a record list is set, those two append a
 * PaintOp to it; otherwise they paint at once through paint. paint_steps later replays such ops
 * under the clips stored in them. The mode, damage list and clip stack last for a whole pass,
 * which record_into or paint_within begins by resetting them.
 */
#include "platform/sdl/picture_painter.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

void PicturePainter::image(const std::string& path, const std::optional<Rect>& source, double width, double height,
                           const Affine& world, double alpha)
{
    const Affine m = m_view * world;
    // A picture wholly outside the clip (the frame's, at least) would draw nothing and
    // leave no step: it is not decoded, nor kept for this frame.
    const SDL_Rect bounds = covered_pixels(width, height, m);
    // SDL finds no intersection with an empty rectangle, so the zero-sized clip push_clip stores
    // for disjoint clips stops the image here too.
    if (!SDL_HasIntersection(&bounds, &current_clip()))
        return;
    const Picture& picture = m_images.get(path);
    SDL_Rect src;
    const bool cut = source_pixels(picture, source, src);
    submit(picture, cut ? &src : nullptr, width, height, m, alpha, {});
}

// Works out picture, cut and transform as image does, so prepare_picture gets what draw_picture
// will get later; the clip is not tested.
void PicturePainter::prepare_image(const std::string& path, const std::optional<Rect>& source, double width,
                                   double height, const Affine& world)
{
    const Picture& picture = m_images.get(path);
    SDL_Rect src;
    const bool cut = source_pixels(picture, source, src);
    prepare_picture(picture, cut ? &src : nullptr, width, height, m_view * world);
}

bool PicturePainter::source_pixels(const Picture& picture, const std::optional<Rect>& source, SDL_Rect& pixels)
{
    // On false `pixels` stays unset, so callers pass a null source instead.
    if (!source || picture.pixel_scale <= 0)
        return false;
    const double s = picture.pixel_scale;
    // Position and size round separately: at scale 2, x 1.25 gives 3 and width 3.3 gives 7.
    pixels = {int(std::lround(source->x * s)), int(std::lround(source->y * s)), int(std::lround(source->width * s)),
              int(std::lround(source->height * s))};
    return true;
}

void PicturePainter::rectangle(double width, double height, double corner_radius, const Fill& fill_with,
                               const std::optional<Color>& stroke, double stroke_width, const Affine& world,
                               double alpha)
{
    const Affine m = m_view * world;
    if (m.axis_aligned() && corner_radius <= 0 && !stroke && !fill_with.bottom) {
        submit_fill(SDL_FRect{float(m.tx), float(m.ty), float(m.a * width), float(m.d * height)}, fill_with.top,
                    alpha);
        return;
    }
    // Drawn at the size it shows, so the edges stay crisp at any zoom.
    const double sx = m.x_scale(), sy = m.y_scale();
    // A width of 0.3 at scale 1 rounds to 0; the minimum keeps a one-pixel picture, which submit
    // still fits into the 0.3 box.
    const int pw = std::max(1, int(std::lround(width * sx))), ph = std::max(1, int(std::lround(height * sy)));
    // Radius and stroke take a single scale, the smaller: with scales 2 and 3, a radius of 4
    // becomes 8 pixels.
    const double s = std::min(sx, sy);
    const Picture& picture = m_shapes.rectangle(pw, ph, corner_radius * s, fill_with, stroke, stroke_width * s);
    submit(picture, nullptr, width, height, m, alpha, {});
}

void PicturePainter::polyline(const std::vector<Point>& points, double width, const Color& color,
                              const Affine& world, double alpha)
{
    if (points.size() < 2)
        return;
    const Affine m = m_view * world;
    std::vector<Point> pixels;
    pixels.reserve(points.size());
    for (const Point& p : points)
        pixels.push_back(m.apply(p));
    Point origin;
    // The points are already in pixels, so only a shift to `origin` remains for submit. The line
    // is made white and coloured by the tint, so its picture does not depend on the colour.
    const Picture& picture = m_shapes.polyline(pixels, width * std::min(m.x_scale(), m.y_scale()), {1, 1, 1, 1}, origin);
    submit(picture, nullptr, picture.width(), picture.height(), Affine{1, 0, 0, 1, origin.x, origin.y}, alpha, color);
}

void PicturePainter::text(const std::string& text, const FontSpec& font, const Fill& fill_with, const Affine& world,
                          double alpha)
{
    const Affine m = m_view * world;
    const Picture* picture = m_fonts.picture(text, font, fill_with, std::min(m.x_scale(), m.y_scale()));
    if (!picture)
        return;
    // Back to local units, since `m` scales again: 120 pixels at pixel_scale 2 make a box 60 wide.
    const double s = picture->pixel_scale;
    submit(*picture, nullptr, picture->width() / s, picture->height() / s, m, alpha, {});
}

void PicturePainter::push_clip(const Rect& local, const Affine& world)
{
    const Affine m = m_view * world;
    const Point a = m.apply({local.x, local.y}), b = m.apply({local.x + local.width, local.y + local.height});
    SDL_Rect clip{int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y))),
                  int(std::ceil(std::abs(b.x - a.x))), int(std::ceil(std::abs(b.y - a.y)))};
    if (!m_clips.empty()) {
        SDL_Rect both;
        // Disjoint clips still push an entry, of zero size, so that each pop_clip matches its push
        // and clips nested inside stay empty.
        if (!SDL_IntersectRect(&clip, &m_clips.back(), &both))
            both = {clip.x, clip.y, 0, 0};
        clip = both;
    }
    m_clips.push_back(clip);
}

void PicturePainter::pop_clip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
}

// Steps are appended to whatever `into` holds, and it must outlive the pass. Ops point to their
// pictures without owning them, so ops from before this call must not be painted once the caches
// are trimmed.
void PicturePainter::record_into(std::vector<PaintOp>& into)
{
    m_record = &into;
    m_damage = nullptr;
    m_clips.clear();
    m_shapes.trim();
    m_fonts.trim();
}

void PicturePainter::paint_within(const std::vector<SDL_Rect>* damage)
{
    m_record = nullptr;
    m_damage = damage;
    m_clips.clear();
    // Forgetting the last clip makes the first step of the pass call clip_changed, even when its
    // clip equals the one that ended the previous pass.
    m_applied.reset();
}

void PicturePainter::apply_clip(const SDL_Rect& clip)
{
    if (m_applied && SDL_RectEquals(&*m_applied, &clip))
        return;
    m_applied = clip;
    clip_changed(SDL_RectEquals(&clip, &unclipped) ? nullptr : &clip);
}

template <class Draw> void PicturePainter::paint(const SDL_Rect& bounds, Draw draw)
{
    const SDL_Rect& clip = current_clip();
    SDL_Rect reach;
    if (!m_damage) {
        apply_clip(clip);
        draw();
    } else if (SDL_IntersectRect(&bounds, &clip, &reach)) {
        paint_reach(reach, clip, draw);
    }
}

template <class Draw> void PicturePainter::paint_reach(const SDL_Rect& reach, const SDL_Rect& clip, Draw draw)
{
    // A step reaching two damaged rectangles is drawn twice, each time under its own clip.
    // Rectangles in the list must not overlap, or a translucent step would blend twice where they
    // do.
    for (const SDL_Rect& rect : *m_damage) {
        SDL_Rect inside, both;
        if (!SDL_IntersectRect(&reach, &rect, &inside))
            continue;
        // The clip is cut by the damage, not by the step's reach, so successive steps under one
        // clip share it and apply_clip can skip the change. It is not empty, as `reach` lies
        // within `clip`.
        SDL_IntersectRect(&clip, &rect, &both);
        apply_clip(both);
        draw();
    }
}

void PicturePainter::paint_steps(std::span<const PaintOp> steps, const std::vector<SDL_Rect>* damage)
{
    paint_within(damage);
    for (const PaintOp& op : steps) {
        auto draw = [&] {
            if (op.drawn)
                draw_picture(*op.drawn, op.cut ? &op.source : nullptr, op.width, op.height, op.m, op.alpha, op.color);
            else
                fill(op.box, op.color, op.alpha);
        };
        if (!damage) {
            apply_clip(op.clip);
            draw();
        } else {
            paint_reach(op.bounds, op.clip, draw);
        }
    }
}

void PicturePainter::submit(const Picture& picture, const SDL_Rect* source, double width, double height,
                            const Affine& m, double alpha, Color tint)
{
    const SDL_Rect bounds = covered_pixels(width, height, m);
    if (m_record) {
        // The source and clip are stored by value, because the caller's rectangle and the clip
        // stack are gone or changed when the op is replayed.
        PaintOp op{picture.serial, source ? *source : SDL_Rect{}, source != nullptr, width, height, m, {},
                   tint, alpha, current_clip(), {}, &picture};
        // op.bounds receives the part inside the clip, which paint_steps hands on as the reach; a
        // step with no such part is not recorded.
        if (SDL_IntersectRect(&bounds, &op.clip, &op.bounds))
            m_record->push_back(op);
        return;
    }
    paint(bounds, [&] { draw_picture(picture, source, width, height, m, alpha, tint); });
}

void PicturePainter::submit_fill(const SDL_FRect& box, Color color, double alpha)
{
    const SDL_Rect bounds = covered_pixels(box.w, box.h, Affine{1, 0, 0, 1, box.x, box.y});
    if (m_record) {
        // The null picture is what makes paint_steps replay this op as a fill; the box is already
        // in pixels, so no transform is kept.
        PaintOp op{0, {}, false, 0, 0, {}, box, color, alpha, current_clip(), {}, nullptr};
        if (SDL_IntersectRect(&bounds, &op.clip, &op.bounds))
            m_record->push_back(op);
        return;
    }
    paint(bounds, [&] { fill(box, color, alpha); });
}

} // namespace fg
