// Lines of text laid out as a reader expects them: the paragraph's direction and its
// right-to-left stretches (Unicode bidi, FriBidi), each user-perceived character in a font
// that has it (the game's font, otherwise fontconfig's choice for the whole character), and
// each stretch of one font and direction shaped by HarfBuzz (joined letters, marks on their
// letters, an emoji sequence as the one picture the emoji font has for it).
#pragma once
#include <cairo.h>
#include <hb.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace fg {

// An open font (a file and the index of the face in it): its cairo face (for drawing) and
// its HarfBuzz font, whose positions are in font units.
struct FontFace {
    std::string file;
    cairo_font_face_t* cairo = nullptr;
    hb_font_t* hb = nullptr;
    bool colour = false;
    double units_per_em = 1000, ascender = 800, descender = -200;
    bool has(char32_t c) const;
};

struct ShapedGlyph {
    unsigned id = 0;
    std::size_t cluster = 0; // byte offset of the text the glyph draws, from the shaper
    double x = 0, y = 0;     // pixels from the run's pen start and the baseline (down positive)
};

// A stretch of one font and one direction, in the order it is drawn (left to right).
struct ShapedRun {
    const FontFace* face = nullptr;
    bool right_to_left = false;
    double em_pixels = 0; // the font's size in pixels
    double baseline = 0;  // pixels from the line's top
    double x = 0;         // pixels from the line's left
    double width = 0;
    std::vector<ShapedGlyph> glyphs;
};

struct ShapedLine {
    std::vector<ShapedRun> runs;
    double width = 0;
    int height = 0; // of the primary font's line, in pixels
};

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // `text` (valid UTF-8) in the font file `primary` at `pixel_size` pixels per em; null
    // when the primary font cannot be opened.
    const ShapedLine* shape(const std::string& text, const std::string& primary, int pixel_size);
    // Forgets the shaped lines once they are many.
    void trim();
    // Told of each character that no font at hand has (a browser fetches more fonts then).
    void on_missing_character(std::function<void(char32_t)> hook) { m_missing = std::move(hook); }
    // More fonts are at hand: characters without a font are looked up again.
    void forget_fallbacks();

private:
    const FontFace* face(const std::string& file, int index = 0);
    const FontFace* fallback(const std::u32string& cluster);

    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> m_faces;
    std::map<std::u32string, const FontFace*> m_fallbacks;
    std::map<std::tuple<std::string, std::string, int>, ShapedLine> m_lines;
    std::function<void(char32_t)> m_missing;
};

} // namespace fg
