#include "platform/sdl/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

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
    pixel_size = std::max(1, pixel_size);
    const auto key = std::make_pair(name, pixel_size);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second;
    TTF_Font* f = nullptr;
    const std::string file = file_for(name);
    if (!file.empty())
        f = TTF_OpenFont(file.c_str(), pixel_size);
    if (!f)
        m_log.console("cannot open font " + name + " (" + file + ")");
    return m_fonts[key] = f;
}

Point FontLibrary::measure(const std::string& text, const FontSpec& request)
{
    const double scale = std::max(0.25, m_content_scale);
    TTF_Font* f = font(request.name, static_cast<int>(std::lround(request.size * scale)));
    if (!f)
        return {request.size * 0.55 * double(text.size()), request.size * 1.2};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.empty() ? " " : text.c_str(), &w, &h);
    if (text.empty())
        w = 0;
    return {w / scale, h / scale};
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
    SurfacePtr rendered(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered)
        return nullptr;
    SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    apply_fill(surface.get(), fill);
    if (m_texts.size() > 600)
        m_texts.clear(); // countdowns and counters make new texts all the time
    Picture entry;
    entry.surface = std::move(surface);
    entry.pixel_scale = pixel_size / request.size;
    return &m_texts.emplace(key, std::move(entry)).first->second;
}

} // namespace fg
