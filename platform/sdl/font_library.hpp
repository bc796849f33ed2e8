// Fonts by the names the game uses, mapped to free look-alikes found through fontconfig,
// with DejaVu Sans as the last fallback. Lines are shaped (bidi, fallback fonts for what the
// game's font lacks, HarfBuzz), so a name in any script reads as its writer wrote it; text
// is measured in content units and drawn anti-aliased by cairo at the display's pixel size.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/display/painter.hpp"
#include "platform/sdl/frame_use.hpp"
#include "platform/sdl/picture.hpp"
#include "platform/sdl/text_shaper.hpp"

#include <cstdint>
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
    // A frame begins: forgets the rendered texts whose use is spent (frame_use.hpp:
    // countdowns, counters and growing banners make new ones all the time); only between
    // frames, as a frame may still be drawing them.
    void trim();
    static constexpr std::uint64_t unused_frames_kept = FrameUse::unused_frames_kept;
    void set_content_scale(double content_scale) { m_content_scale = content_scale; }
    // The font file that serves a game font name.
    std::string file_for(const std::string& game_font_name);
    // The line as it is drawn at `pixel_size` pixels per em (null without a font).
    const ShapedLine* shaped(const std::string& text, const std::string& game_font_name, int pixel_size);
    // Told of each character that no font at hand has (a browser fetches more fonts then).
    void on_missing_character(std::function<void(char32_t)> hook) { m_shaper.on_missing_character(std::move(hook)); }
    // More font files arrived in `dir`: characters without a font are looked up again, and
    // texts are rendered anew.
    void add_fonts(const std::string& dir);

private:
    double m_content_scale;
    OutwardLog& m_log;
    std::map<std::string, std::string> m_files;
    std::map<std::string, bool> m_missing_reported;
    TextShaper m_shaper;
    using TextKey = std::tuple<std::string, std::string, int, double, double, double, double, double, double, double,
                               double, bool>;
    struct HeldText {
        Picture picture;
        FrameUse use;
    };
    std::map<TextKey, HeldText> m_texts;
    std::uint64_t m_frame = 0;
};

} // namespace fg
