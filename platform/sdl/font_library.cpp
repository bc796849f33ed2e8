#include "platform/sdl/font_library.hpp"

#include "platform/core/code_points.hpp"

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
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

struct CoveringFont {
    std::string file;
    bool colour = false;
};

// The font fontconfig prefers for one character, if it really has the character.
std::optional<CoveringFont> covering_font(char32_t c)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<CoveringFont> found;
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, c) &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcBool colour = FcFalse;
        FcPatternGetBool(match, FC_COLOR, 0, &colour);
        found = CoveringFont{reinterpret_cast<const char*>(path), colour == FcTrue};
    }
    if (match)
        FcPatternDestroy(match);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

// Zero-width joiners and variation selectors belong to the character before them.
bool joins_previous(char32_t c) { return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF); }

SurfacePtr scaled(SDL_Surface* source, double scale)
{
    const int w = std::max(1, static_cast<int>(std::floor(source->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(source->h * scale)));
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_SoftStretchLinear(source, nullptr, target.get(), nullptr);
    return target;
}

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Colours a white rendering row by row, from the fill's top colour to its bottom one.
void apply_fill(SDL_Surface* surface, const Fill& fill)
{
    SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int stride = surface->pitch / 4;
    for (int y = 0; y < surface->h; ++y) {
        const double t = surface->h > 1 ? double(y) / (surface->h - 1) : 0;
        const Color& a = fill.top;
        const Color b = fill.bottom.value_or(fill.top);
        const Uint32 r = channel(a.r + (b.r - a.r) * t), g = channel(a.g + (b.g - a.g) * t),
                     bl = channel(a.b + (b.b - a.b) * t);
        const double alpha = a.a + (b.a - a.a) * t;
        for (int x = 0; x < surface->w; ++x) {
            Uint32& p = pixels[y * stride + x];
            const Uint32 coverage = static_cast<Uint32>(std::lround(((p >> 24) & 0xFF) * alpha));
            p = (coverage << 24) | (r << 16) | (g << 8) | bl;
        }
    }
    SDL_UnlockSurface(surface);
}

} // namespace

FontLibrary::FontLibrary(double content_scale, OutwardLog& log) : m_content_scale(content_scale), m_log(log)
{
    if (!TTF_WasInit())
        TTF_Init();
    FcInit();
}

FontLibrary::~FontLibrary()
{
    m_texts.clear();
    for (auto& [key, f] : m_fonts)
        TTF_CloseFont(f);
}

std::string FontLibrary::file_for(const std::string& name)
{
    auto it = m_files.find(name);
    if (it != m_files.end())
        return it->second;
    std::string file = match_file(font_pattern_for(name));
    if (file.empty())
        file = match_file("DejaVu Sans");
    if (file.empty())
        m_log.console("no font found for " + name);
    return m_files[name] = file;
}

TTF_Font* FontLibrary::font(const std::string& name, int pixel_size)
{
    const std::string& file = file_for(name);
    const bool opened_before = m_fonts.contains({file, std::max(1, pixel_size)});
    TTF_Font* f = font_file(file, pixel_size);
    if (!f && !opened_before)
        m_log.console("cannot open font " + name + " (" + file + ")");
    return f;
}

TTF_Font* FontLibrary::font_file(const std::string& file, int pixel_size)
{
    pixel_size = std::max(1, pixel_size);
    const auto key = std::make_pair(file, pixel_size);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second;
    return m_fonts[key] = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixel_size);
}

const std::string& FontLibrary::fallback_file(char32_t c)
{
    auto it = m_fallbacks.find(c);
    if (it != m_fallbacks.end())
        return it->second;
    std::string& file = m_fallbacks[c];
    const auto found = covering_font(c);
    if (found) {
        file = found->file;
        m_colour_files[file] = found->colour;
    } else if (m_missing) {
        m_missing(c);
    }
    return file;
}

void FontLibrary::add_fonts(const std::string& dir)
{
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.c_str()));
    m_fallbacks.clear();
    m_texts.clear();
}

std::vector<FontLibrary::Run> FontLibrary::runs(const std::string& text, TTF_Font* primary, int pixel_size)
{
    std::vector<Run> runs;
    const int line_height = TTF_FontHeight(primary);
    for_each_code_point(text, [&](char32_t c, std::string_view bytes) {
        TTF_Font* f = nullptr;
        bool colour = false;
        if (joins_previous(c) && !runs.empty())
            f = runs.back().font, colour = runs.back().colour;
        else if (TTF_GlyphIsProvided32(primary, c))
            f = primary;
        else if (const std::string& file = fallback_file(c); !file.empty()) {
            f = font_file(file, pixel_size);
            colour = m_colour_files[file];
        }
        if (!f)
            return; // no font has it: leave it out rather than draw a box
        if (runs.empty() || runs.back().font != f) {
            const int h = TTF_FontHeight(f);
            runs.push_back({"", f, colour, colour && h > 0 ? double(line_height) / h : 1.0});
        }
        runs.back().text += bytes;
    });
    return runs;
}

Point FontLibrary::measure(const std::string& text, const FontSpec& request)
{
    const double scale = std::max(0.25, m_content_scale);
    const int pixel_size = std::max(1, static_cast<int>(std::lround(request.size * scale)));
    TTF_Font* f = font(request.name, pixel_size);
    if (!f)
        return {request.size * 0.55 * double(text.size()), request.size * 1.2};
    double width = 0;
    for (const Run& run : runs(text, f, pixel_size)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
        width += std::floor(w * run.scale);
    }
    return {width / scale, TTF_FontHeight(f) / scale};
}

SurfacePtr FontLibrary::render(const std::vector<Run>& runs, TTF_Font* primary, const Fill& fill)
{
    struct Piece {
        SurfacePtr surface;
        int x, y;
        bool colour;
    };
    std::vector<Piece> pieces;
    const int line_height = TTF_FontHeight(primary);
    int x = 0;
    for (const Run& run : runs) {
        SurfacePtr rendered(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!rendered)
            continue;
        SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (run.scale != 1)
            surface = scaled(surface.get(), run.scale);
        const int y = run.colour ? (line_height - surface->h) / 2 : TTF_FontAscent(primary) - TTF_FontAscent(run.font);
        pieces.push_back({std::move(surface), x, y, run.colour});
        x += pieces.back().surface->w;
    }
    if (x == 0)
        return nullptr;
    SurfacePtr line(SDL_CreateRGBSurfaceWithFormat(0, x, line_height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(line.get(), nullptr, 0);
    // Plain glyphs take the fill; colour glyphs go on afterwards with their own colours.
    for (bool colour : {false, true}) {
        for (Piece& piece : pieces)
            if (piece.colour == colour) {
                SDL_SetSurfaceBlendMode(piece.surface.get(), colour ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_Rect at{piece.x, piece.y, piece.surface->w, piece.surface->h};
                SDL_BlitSurface(piece.surface.get(), nullptr, line.get(), &at);
            }
        if (!colour)
            apply_fill(line.get(), fill);
    }
    return line;
}

const Picture* FontLibrary::picture(const std::string& text, const FontSpec& request, const Fill& fill,
                                    double pixel_scale)
{
    const int pixel_size = std::max(1, static_cast<int>(std::lround(request.size * pixel_scale)));
    const Color bottom = fill.bottom.value_or(fill.top);
    const TextKey key{text,         request.name,    pixel_size, fill.top.r, fill.top.g, fill.top.b, fill.top.a,
                      bottom.r,     bottom.g,     bottom.b,   bottom.a,   fill.bottom.has_value()};
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return &it->second;
    TTF_Font* f = font(request.name, pixel_size);
    if (!f)
        return nullptr;
    SurfacePtr surface = render(runs(text, f, pixel_size), f, fill);
    if (!surface)
        return nullptr;
    Picture entry;
    entry.surface = std::move(surface);
    entry.pixel_scale = pixel_size / request.size;
    return &m_texts.emplace(key, std::move(entry)).first->second;
}

void FontLibrary::trim()
{
    if (m_texts.size() > 600)
        m_texts.clear();
}

} // namespace fg
