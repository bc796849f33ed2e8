// Fonts by the names the game uses, mapped to free look-alikes found through fontconfig,
// with DejaVu Sans as the last fallback. A character the game's font lacks is drawn by a
// font that has it (fontconfig's choice: CJK, other scripts, colour emoji), so a name in any
// script reads. Text is measured in content units and rendered anti-aliased at the
// display's pixel size.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/display/painter.hpp"
#include "platform/sdl/picture.hpp"

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fg {

// The fontconfig pattern that stands in for a font name of the game.
std::string font_pattern_for(const std::string& game_font_name);

class FontLibrary final : public TextMeasure {
public:
    FontLibrary(double content_scale, OutwardLog& log);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    Point measure(const std::string& text, const FontSpec& font) override;
    // The rendered text, cached; its pixel_scale is display pixels per content unit.
    const Picture* picture(const std::string& text, const FontSpec& font, const Fill& fill, double pixel_scale);
    // Forgets the rendered texts once they are many (countdowns and counters make new ones
    // all the time); only between frames, as a frame may still be drawing them.
    void trim();
    void set_content_scale(double content_scale) { m_content_scale = content_scale; }
    // The font file that serves a game font name.
    std::string file_for(const std::string& game_font_name);
    // Told of each character that no font at hand has (a browser fetches more fonts then).
    void on_missing_character(std::function<void(char32_t)> hook) { m_missing = std::move(hook); }
    // More font files arrived in `dir`: characters without a font are looked up again, and
    // texts are rendered anew.
    void add_fonts(const std::string& dir);

private:
    // A stretch of text that one font draws; colour fonts keep their own colours and are
    // scaled to the line's height.
    struct Run {
        std::string text;
        TTF_Font* font = nullptr;
        bool colour = false;
        double scale = 1;
    };
    TTF_Font* font(const std::string& name, int pixel_size);
    TTF_Font* font_file(const std::string& file, int pixel_size);
    // The font file that covers a character the game's fonts lack ("" when none does).
    const std::string& fallback_file(char32_t c);
    std::vector<Run> runs(const std::string& text, TTF_Font* primary, int pixel_size);
    SurfacePtr render(const std::vector<Run>& runs, TTF_Font* primary, const Fill& fill);

    double m_content_scale;
    OutwardLog& m_log;
    std::map<std::string, std::string> m_files;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    std::map<char32_t, std::string> m_fallbacks;
    std::map<std::string, bool> m_colour_files;
    using TextKey = std::tuple<std::string, std::string, int, double, double, double, double, double, double, double,
                               double, bool>;
    std::map<TextKey, Picture> m_texts;
    std::function<void(char32_t)> m_missing;
};

} // namespace fg
