/*
 * Paints rounded rectangles and polylines with cairo into surfaces and keeps the finished pictures
 * in a map under a text key made from their measurements and colours. Both kinds take the same
 * path: build the key, return the kept picture if there is one, otherwise paint, convert the
 * pixels and remember the result. Each use stamps the entry with the current frame, and trim lets
 * go of entries by that stamp, so a returned reference must not be held across trim.
 */
#include "platform/sdl/shape_cache.hpp"

#include "platform/sdl/cairo_pixels.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fg {

namespace {

// The gradient runs over the full height given, from the top colour at 0 to the bottom one at
// `height`, whatever inset the path has. Cairo's context takes its own reference to the pattern,
// so ours is dropped at once.
void set_fill(cairo_t* cr, const Fill& fill, double height)
{
    if (!fill.bottom) {
        cairo_set_source_rgba(cr, fill.top.r, fill.top.g, fill.top.b, fill.top.a);
        return;
    }
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(gradient, 0, fill.top.r, fill.top.g, fill.top.b, fill.top.a);
    const Color& b = *fill.bottom;
    cairo_pattern_add_color_stop_rgba(gradient, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void rounded_path(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The arcs of neighbouring corners may meet but not overlap: a box of 100 × 20 asked for a
    // radius of 30 gets 10.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a new sub-path the first arc would be joined by a line to any current point; the
    // straight sides come from cairo joining each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Cairo's pixels as rectangles always took them, made straight by truncating.
const CairoPixels& rectangle_pixels()
{
    // Built once and shared by all rectangles. A channel of 64 under alpha 128 becomes 127, the
    // fraction of 127.5 being dropped; alpha 0 is passed by, which also avoids dividing by it.
    static const CairoPixels pixels([](Uint32 channel, Uint32 alpha) {
        return alpha == 0 || alpha == 255 ? channel : std::min(channel * 255 / alpha, 255u);
    });
    return pixels;
}

void put_color(std::ostringstream& out, const Color& c) { out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ';'; }

} // namespace

void ShapeCache::trim()
{
    // The counter moves on first, so each use is judged against the frame now beginning.
    ++m_frame;
    std::erase_if(m_shapes, [this](const auto& entry) { return entry.second.use.spent(m_frame); });
}

const Picture* ShapeCache::drawn(const std::string& key)
{
    auto it = m_shapes.find(key);
    if (it == m_shapes.end())
        return nullptr;
    // Looking a shape up counts as drawing it, which is what keeps it from being trimmed.
    it->second.use.drawn_in = m_frame;
    return &it->second.picture;
}

// The reference points into a std::map node, so adding other shapes does not move it; it lasts
// until its entry is erased or assigned anew.
const Picture& ShapeCache::remember(std::string key, Picture picture)
{
    return m_shapes.insert_or_assign(std::move(key), Held{std::move(picture), FrameUse(m_frame)}).first->second.picture;
}

const Picture& ShapeCache::rectangle(int width, int height, double corner_radius,
                                          const Fill& fill, const std::optional<Color>& stroke, double stroke_width)
{
    // A box rounded down to nothing still gets one pixel, and the key is built from the raised
    // size.
    width = std::max(1, width);
    height = std::max(1, height);
    std::ostringstream key;
    // The leading letter keeps rectangles apart from polylines, which share the map and begin with
    // "l".
    key << "r" << width << 'x' << height << ':' << corner_radius << ':' << stroke_width << ':';
    put_color(key, fill.top);
    if (fill.bottom)
        put_color(key, *fill.bottom);
    if (stroke)
        put_color(key, *stroke);
    if (const Picture* kept = drawn(key.str()))
        return *kept;

    SurfacePtr surface = make_surface(width, height);
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_ARGB32, width, height, surface->pitch);
    cairo_t* cr = cairo_create(target);
    // Cairo lays a stroke half on each side of its path. With a stroke of 4 on a box of 100 × 40
    // the path is 96 × 36 at (2, 2), and the outer edge falls on the box's own.
    const double inset = stroke ? stroke_width / 2 : 0;
    rounded_path(cr, inset, inset, width - 2 * inset, height - 2 * inset, corner_radius);
    set_fill(cr, fill, height);
    if (stroke) {
        // The path has to outlive the fill, as the stroke below follows it again.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, stroke->r, stroke->g, stroke->b, stroke->a);
        cairo_set_line_width(cr, stroke_width);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Cairo must have finished writing before the pixels are touched directly. The memory is the
    // SDL surface's, so it outlives the cairo surface.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    rectangle_pixels().convert(pixels, pixels, std::size_t(surface->h) * std::size_t(surface->pitch / 4));
    return remember(key.str(), Picture::of_premultiplied(std::move(surface)));
}

const Picture& ShapeCache::polyline(const std::vector<Point>& points, double width,
                                         const Color& color, Point& origin)
{
    const Rect b = bounds_of(points);
    const double x0 = b.x, y0 = b.y, x1 = b.x + b.width, y1 = b.y + b.height;
    // Half the line's width reaches beyond the points, and one pixel more leaves room for the soft
    // edge. For a width of 3 between x 10 and 20 the pad is 2.5, the origin 7 and the picture 16
    // pixels wide.
    const double pad = width / 2 + 1;
    // Set before the lookup, since the caller needs it for a kept picture as well.
    origin = {std::floor(x0 - pad), std::floor(y0 - pad)};
    const int w = static_cast<int>(std::ceil(x1 + pad - origin.x)), h = static_cast<int>(std::ceil(y1 + pad - origin.y));
    std::ostringstream key;
    key << "l" << width << ':';
    put_color(key, color);
    // Points are keyed relative to the whole-pixel origin, so a line moved by whole pixels can
    // find the picture already painted.
    for (const Point& p : points)
        key << (p.x - origin.x) << ',' << (p.y - origin.y) << ';';
    if (const Picture* kept = drawn(key.str()))
        return *kept;

    SurfacePtr surface = make_surface(w, h);
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_ARGB32, w, h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Paint opaque and let the texture's colour carry the line's colour and opacity.
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // There must be at least one point, as front() is undefined on an empty vector.
    cairo_move_to(cr, points.front().x - origin.x, points.front().y - origin.y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x - origin.x, points[i].y - origin.y);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const Uint32 rgb = (Uint32(std::lround(color.r * 255)) << 16) | (Uint32(std::lround(color.g * 255)) << 8) |
                       Uint32(std::lround(color.b * 255));
    for (int i = 0; i < surface->h * surface->pitch / 4; ++i) {
        // Painted in opaque white, a pixel's alpha is just the line's coverage: 128 under a colour
        // of alpha 0.5 becomes 64. The colour is written unscaled even where alpha is 0, so
        // filtering at the edges does not mix in black.
        const Uint32 a = Uint32(std::lround((pixels[i] >> 24) * std::clamp(color.a, 0.0, 1.0)));
        pixels[i] = (a << 24) | rgb;
    }
    return remember(key.str(), Picture(std::move(surface)));
}

} // namespace fg
