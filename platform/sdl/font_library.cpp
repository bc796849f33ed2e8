/*
 * Turns text and a font name into a picture: the name is resolved to a font file through
 * fontconfig, the shaper lays out the line, cairo draws it, and the result is held under a key of
 * everything that affects its look. Measuring takes the same path up to shaping but draws nothing.
 * File names are kept for the object's life, pictures until `trim` or `add_fonts` drops them.
 */
#include "platform/sdl/font_library.hpp"

#include "platform/sdl/cairo_pixels.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace fg {

std::string font_pattern_for(const std::string& name)
{
    if (name == "MyriadPro-Semibold")
        return "Lato:weight=semibold";
    if (name == "MyriadPro-Black")
        return "Lato:weight=black";
    if (name == "Haettenschweiler")
        return "Bebas Neue";
    if (name == "Marketing Script")
        return "Dancing Script:weight=bold";
    return "DejaVu Sans";
}

namespace {

std::string match_file(const std::string& pattern_text)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text.c_str()));
    if (!pattern)
        return {};
    // Both substitutions must come before the match, as fontconfig requires; they fill in the
    // configured aliases and the defaults the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied into `file` before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Clamps first, then rounds to the nearest, so 0.5 gives 127.5 and becomes 128.
Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* fill_pattern(const Fill& fill, int height)
{
    const Color& a = fill.top;
    if (!fill.bottom)
        return cairo_pattern_create_rgba(a.r, a.g, a.b, a.a);
    // From the top row's centre to the bottom row's: the first and last rows take the
    // fill's two colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0.5, 0, std::max(0.5, height - 0.5));
    const Color& b = *fill.bottom;
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    return p;
}

void draw_runs(cairo_t* cr, const ShapedLine& line, bool colour)
{
    std::vector<cairo_glyph_t> glyphs;
    // Draws only the runs whose face agrees with `colour`, so a caller needs one pass for each
    // kind.
    for (const ShapedRun& run : line.runs) {
        if (run.face->colour != colour || run.glyphs.empty())
            continue;
        glyphs.clear();
        // Glyph positions are relative to their run, while cairo wants them on the surface, so the
        // run's origin is added.
        for (const ShapedGlyph& g : run.glyphs)
            glyphs.push_back({g.id, run.x + g.x, run.baseline + g.y});
        cairo_set_font_face(cr, run.face->cairo);
        cairo_set_font_size(cr, run.em_pixels);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
}

// Cairo's pixels as text always took them, made straight to the nearest.
const CairoPixels& text_pixels()
{
    // Built at the first call and shared from then on. Alpha 0 is answered apart to avoid dividing
    // by zero; channel 50 at alpha 100 becomes 128.
    static const CairoPixels pixels(
        [](Uint32 channel, Uint32 alpha) { return alpha == 0 ? 0u : Uint32(fg::channel(channel / double(alpha))); });
    return pixels;
}

// Cairo's pixels as a picture keeps them.
SurfacePtr picture_copy(cairo_surface_t* drawn)
{
    // Cairo may still have drawing pending, so the flush must come before the pixels are read.
    cairo_surface_flush(drawn);
    const int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    const unsigned char* data = cairo_image_surface_get_data(drawn);
    SurfacePtr out = make_unfilled_surface(w, h); // every pixel is converted
    if (!out)
        return out;
    SDL_LockSurface(out.get());
    for (int y = 0; y < h; ++y) {
        // The two surfaces may pad their rows differently, so each row's address comes from its
        // own stride.
        const auto* from = reinterpret_cast<const Uint32*>(data + y * stride);
        auto* to = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        text_pixels().convert(from, to, std::size_t(w));
    }
    SDL_UnlockSurface(out.get());
    return out;
}

// Plain glyphs take the fill; colour glyphs go on afterwards with their own colours.
SurfacePtr render(const ShapedLine& line, const Fill& fill)
{
    // The small subtraction absorbs rounding error: a width of 120.0000001 gives 120 pixels, not
    // 121. `measure` rounds in the same way, so both agree on the width.
    const int w = static_cast<int>(std::ceil(line.width - 1e-6));
    if (w <= 0 || line.height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, line.height);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_pattern_t* pattern = fill_pattern(fill, line.height);
    cairo_set_source(cr, pattern);
    // Cairo's context holds its own reference to the source, so this one can be released at once.
    cairo_pattern_destroy(pattern);
    draw_runs(cr, line, false);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    draw_runs(cr, line, true);
    cairo_destroy(cr);
    SurfacePtr out = picture_copy(surface);
    cairo_surface_destroy(surface);
    return out;
}

} // namespace

FontLibrary::FontLibrary(double content_scale, OutwardLog& log) : m_content_scale(content_scale), m_log(log) {}

FontLibrary::~FontLibrary() = default;

std::string FontLibrary::file_for(const std::string& name)
{
    auto it = m_files.find(name);
    if (it != m_files.end())
        return it->second;
    std::string file = match_file(font_pattern_for(name));
    if (file.empty())
        file = match_file("DejaVu Sans");
    // An empty result is stored as well, so the search and this message happen once for each name.
    if (file.empty())
        m_log.console("no font found for " + name);
    return m_files[name] = file;
}

const ShapedLine* FontLibrary::shaped(const std::string& text, const std::string& name, int pixel_size)
{
    const std::string& file = file_for(name);
    const ShapedLine* line = m_shaper.shape(text, file, std::max(1, pixel_size));
    // A name's first lookup inserts false, so a font that fails is reported once and not at every
    // draw.
    if (!line && !m_missing_reported[name]) {
        m_missing_reported[name] = true;
        m_log.console("cannot open font " + name + " (" + file + ")");
    }
    return line;
}

void FontLibrary::add_fonts(const std::string& dir)
{
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.c_str()));
    m_shaper.forget_fallbacks();
    // This destroys the held pictures, so pointers that `picture` returned earlier must not be
    // used afterwards.
    m_texts.clear();
}

Point FontLibrary::measure(const std::string& text, const FontSpec& request)
{
    const double scale = std::max(0.25, m_content_scale);
    const int pixel_size = std::max(1, static_cast<int>(std::lround(request.size * scale)));
    const ShapedLine* line = shaped(text, request.name, pixel_size);
    // Without a font the size is an estimate: 0.55 of the font size for each byte and 1.2 for the
    // height, so four ASCII letters at size 10 give 22 by 12.
    if (!line)
        return {request.size * 0.55 * double(text.size()), request.size * 1.2};
    // Shaping was done in display pixels, so the result is divided back into content units.
    return {std::ceil(line->width - 1e-6) / scale, line->height / scale};
}

const Picture* FontLibrary::picture(const std::string& text, const FontSpec& request, const Fill& fill,
                                    double pixel_scale)
{
    const int pixel_size = std::max(1, static_cast<int>(std::lround(request.size * pixel_scale)));
    // A plain fill repeats its top colour in the key, and the final flag keeps it apart from a
    // gradient whose two colours are equal.
    const Color bottom = fill.bottom.value_or(fill.top);
    const TextKey key{text,         request.name,    pixel_size, fill.top.r, fill.top.g, fill.top.b, fill.top.a,
                      bottom.r,     bottom.g,     bottom.b,   bottom.a,   fill.bottom.has_value()};
    auto it = m_texts.find(key);
    if (it != m_texts.end()) {
        // Noting the use is what keeps a picture through later calls of `trim`.
        it->second.use.drawn_in = m_frame;
        return &it->second.picture;
    }
    const ShapedLine* line = shaped(text, request.name, pixel_size);
    if (!line)
        return nullptr;
    SurfacePtr surface = render(*line, fill);
    if (!surface)
        return nullptr;
    // The scale comes from the rounded size, not from `pixel_scale`: size 15 at 1.5 is shaped at
    // 23 pixels, so the picture has 23 / 15, about 1.53, pixels per unit.
    HeldText made{Picture::of_premultiplied(std::move(surface), pixel_size / request.size), FrameUse(m_frame)};
    // Map entries stay in place when others are added, so the pointer holds until this entry is
    // erased.
    return &m_texts.emplace(key, std::move(made)).first->second.picture;
}

void FontLibrary::trim()
{
    // The count moves on before the test. A picture made in frame 5 survives the start of frame 6,
    // and goes at the start of frame 7 if frame 6 did not draw it.
    ++m_frame;
    std::erase_if(m_texts, [this](const auto& entry) { return entry.second.use.spent(m_frame); });
    m_shaper.trim();
}

} // namespace fg
