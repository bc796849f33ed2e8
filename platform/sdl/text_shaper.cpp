#include "platform/sdl/text_shaper.hpp"

#include "platform/core/code_points.hpp"
#include "platform/core/graphemes.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include <unicode/uchar.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>

namespace fg {

namespace {

// FreeType's library lives as long as the process: cairo may free a face it was given
// after every owner of ours has gone.
FT_Library freetype()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return library;
}

const cairo_user_data_key_t ft_face_key{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Joiners, variation selectors and other invisible format characters need no glyph of
// their own in the font that draws the character they belong to.
bool needs_no_glyph(char32_t c)
{
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

bool is_space(char32_t c) { return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000; }

// Whether the reader expects this character as an emoji picture (Unicode TR 51): variation
// selector 16 asks for the picture, selector 15 for the text form, and without either the
// character's own default presentation holds.
bool wants_emoji_picture(const std::u32string& cluster)
{
    if (cluster.find(char32_t{0xFE0E}) != std::u32string::npos)
        return false;
    return cluster.find(char32_t{0xFE0F}) != std::u32string::npos ||
           u_hasBinaryProperty(static_cast<UChar32>(cluster.front()), UCHAR_EMOJI_PRESENTATION);
}

struct FallbackFont {
    std::string file;
    int index = 0;
};

// The font fontconfig prefers for the characters of one cluster, if it really has them.
std::optional<FallbackFont> covering_font(const std::u32string& cluster)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : cluster)
        if (!needs_no_glyph(c))
            FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (wants_emoji_picture(cluster))
        FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FallbackFont> found;
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    int index = 0;
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, cluster.front()) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FallbackFont{reinterpret_cast<const char*>(path), index};
    }
    if (match)
        FcPatternDestroy(match);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

struct Character {
    char32_t code;
    std::size_t at; // byte offset
};

std::vector<Character> characters(const std::string& text)
{
    std::vector<Character> out;
    std::size_t at = 0;
    for_each_code_point(text, [&](char32_t c, std::string_view bytes) {
        out.push_back({c, at});
        at += bytes.size();
    });
    return out;
}

// The bidi embedding level of each character, the paragraph's direction taken from its
// first strong character.
std::vector<FriBidiLevel> bidi_levels(const std::vector<Character>& chars)
{
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiChar> codes(chars.size());
    std::transform(chars.begin(), chars.end(), codes.begin(), [](const Character& c) { return c.code; });
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    fribidi_get_bidi_types(codes.data(), n, types.data());
    fribidi_get_bracket_types(codes.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

// A stretch of the text, in logical order, that one font draws in one direction.
struct Item {
    std::size_t start, end; // bytes
    const FontFace* face;
    FriBidiLevel level;
};

// Rule L2 of the bidi algorithm on whole items: from the highest level down to the lowest
// odd one, every sequence of items at that level or above is reversed.
void reorder(std::vector<Item>& items)
{
    if (items.empty())
        return;
    int highest = 0, lowest_odd = 127;
    for (const Item& i : items) {
        highest = std::max(highest, int(i.level));
        if (i.level % 2)
            lowest_odd = std::min(lowest_odd, int(i.level));
    }
    for (int level = highest; level >= lowest_odd && level > 0; --level)
        for (auto it = items.begin(); it != items.end();) {
            it = std::find_if(it, items.end(), [&](const Item& i) { return i.level >= level; });
            auto stop = std::find_if(it, items.end(), [&](const Item& i) { return i.level < level; });
            std::reverse(it, stop);
            it = stop;
        }
}

// Whether the font puts the marks of a cluster on its first letter: each mark's ink lies
// over the letter's advance. A font may have a mark's glyph without anchors for it, and
// then draws it beside the letter.
bool marks_attach(hb_font_t* font, const std::u32string& cluster)
{
    if (cluster.size() < 2)
        return true;
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<uint32_t> codes(cluster.begin(), cluster.end());
    hb_buffer_add_utf32(buffer, codes.data(), static_cast<int>(codes.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    bool attached = true;
    hb_position_t base_start = 0, base_end = 0, pen = 0;
    for (unsigned g = 0; g < count && attached; ++g) {
        hb_glyph_extents_t ink{};
        const bool has_ink = hb_font_get_glyph_extents(font, info[g].codepoint, &ink) && ink.width != 0;
        if (g == 0) {
            base_end = pos[g].x_advance;
        } else if (pos[g].x_advance == 0 && has_ink) {
            const double centre = pen + pos[g].x_offset + ink.x_bearing + ink.width / 2.0;
            attached = centre >= base_start && centre <= base_end;
        }
        pen += pos[g].x_advance;
    }
    hb_buffer_destroy(buffer);
    return attached;
}

} // namespace

bool FontFace::has(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    return needs_no_glyph(c) || hb_font_get_nominal_glyph(hb, c, &glyph);
}

TextShaper::TextShaper() { FcInit(); }

TextShaper::~TextShaper()
{
    for (auto& [key, f] : m_faces) {
        hb_font_destroy(f->hb);
        cairo_font_face_destroy(f->cairo);
    }
}

const FontFace* TextShaper::face(const std::string& file, int index)
{
    const auto key = std::make_pair(file, index);
    if (auto it = m_faces.find(key); it != m_faces.end())
        return it->second.get();
    std::unique_ptr<FontFace>& slot = m_faces[key];
    FT_Face ft = nullptr;
    if (file.empty() || !freetype() || FT_New_Face(freetype(), file.c_str(), index, &ft) != 0)
        return nullptr;
    auto f = std::make_unique<FontFace>();
    f->file = file;
    f->colour = FT_HAS_COLOR(ft);
    f->units_per_em = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    f->ascender = ft->ascender;
    f->descender = ft->descender;
    f->cairo = cairo_ft_font_face_create_for_ft_face(ft, f->colour ? FT_LOAD_COLOR : FT_LOAD_DEFAULT);
    cairo_font_face_set_user_data(f->cairo, &ft_face_key, ft, done_face);
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hb_face = hb_face_create(blob, static_cast<unsigned>(index));
    f->hb = hb_font_create(hb_face);
    hb_font_set_scale(f->hb, static_cast<int>(f->units_per_em), static_cast<int>(f->units_per_em));
    hb_face_destroy(hb_face);
    hb_blob_destroy(blob);
    // A face of pictures only (colour emoji) has no outline metrics: HarfBuzz reads its tables.
    if (f->ascender - f->descender <= 0) {
        hb_font_extents_t extents{};
        hb_font_get_h_extents(f->hb, &extents);
        f->ascender = extents.ascender > extents.descender ? extents.ascender : f->units_per_em;
        f->descender = extents.ascender > extents.descender ? extents.descender : 0;
    }
    slot = std::move(f);
    return slot.get();
}

const FontFace* TextShaper::fallback(const std::u32string& cluster)
{
    if (auto it = m_fallbacks.find(cluster); it != m_fallbacks.end())
        return it->second;
    const auto found = covering_font(cluster);
    const FontFace* f = found ? face(found->file, found->index) : nullptr;
    // A text font that has an emoji is a stand-in until a picture font is there.
    if (m_missing && (!f || (wants_emoji_picture(cluster) && !f->colour)))
        m_missing(cluster.front());
    return m_fallbacks[cluster] = f;
}

void TextShaper::forget_fallbacks()
{
    m_fallbacks.clear();
    m_lines.clear();
}

const ShapedLine* TextShaper::shape(const std::string& text, const std::string& primary_file, int pixel_size)
{
    const auto key = std::make_tuple(text, primary_file, pixel_size);
    if (auto it = m_lines.find(key); it != m_lines.end())
        return &it->second;
    const FontFace* primary = face(primary_file);
    if (!primary)
        return nullptr;
    const double em = pixel_size;
    const double ascent = std::ceil(primary->ascender * em / primary->units_per_em);
    const int height = static_cast<int>(std::ceil((primary->ascender - primary->descender) * em / primary->units_per_em));

    // Each user-perceived character goes to the first font that has all of it.
    const std::vector<Character> chars = characters(text);
    const std::vector<FriBidiLevel> levels = bidi_levels(chars);
    std::vector<Item> items;
    std::size_t c = 0;
    for (std::size_t end : grapheme_boundaries(text)) {
        if (end == 0)
            continue;
        const std::size_t first = c;
        std::u32string cluster;
        for (; c < chars.size() && chars[c].at < end; ++c)
            cluster += chars[c].code;
        if (cluster.empty())
            continue;
        const auto covers = [&](const FontFace* f) {
            return f && std::all_of(cluster.begin(), cluster.end(), [f](char32_t ch) { return f->has(ch); }) &&
                   marks_attach(f->hb, cluster);
        };
        const FontFace* previous = items.empty() ? nullptr : items.back().face;
        const FontFace* picture = wants_emoji_picture(cluster) ? fallback(cluster) : nullptr;
        const FontFace* f = nullptr;
        if (is_space(cluster.front()) && previous && !previous->colour && covers(previous))
            f = previous; // a space between words stays in their font
        else if (picture && picture->colour)
            f = picture;
        else if (covers(primary))
            f = primary;
        else
            f = fallback(cluster);
        if (!f)
            continue; // no font has it: leave it out rather than draw a box
        const FriBidiLevel level = levels[first];
        if (!items.empty() && items.back().face == f && items.back().level == level && items.back().end == chars[first].at)
            items.back().end = end;
        else
            items.push_back({chars[first].at, end, f, level});
    }
    reorder(items);

    ShapedLine line;
    line.height = height;
    hb_buffer_t* buffer = hb_buffer_create();
    for (const Item& item : items) {
        ShapedRun run;
        run.face = item.face;
        run.right_to_left = item.level % 2 == 1;
        const FontFace& f = *item.face;
        if (f.colour) {
            // Colour pictures fill the line's height, centred on it.
            run.em_pixels = height * f.units_per_em / (f.ascender - f.descender);
            run.baseline = f.ascender * run.em_pixels / f.units_per_em;
        } else {
            run.em_pixels = em;
            run.baseline = ascent;
        }
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(item.start),
                           static_cast<int>(item.end - item.start));
        hb_buffer_set_direction(buffer, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(f.hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const double k = run.em_pixels / f.units_per_em;
        double pen = 0;
        for (unsigned g = 0; g < count; ++g) {
            run.glyphs.push_back({info[g].codepoint, info[g].cluster, pen + pos[g].x_offset * k, -pos[g].y_offset * k});
            pen += pos[g].x_advance * k;
        }
        run.x = line.width;
        run.width = pen;
        line.width += pen;
        line.runs.push_back(std::move(run));
    }
    hb_buffer_destroy(buffer);
    return &m_lines.emplace(key, std::move(line)).first->second;
}

void TextShaper::trim()
{
    if (m_lines.size() > 4000)
        m_lines.clear();
}

} // namespace fg
