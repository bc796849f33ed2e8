// Characters the game's fonts lack come from a font that has them: CJK at full width, emoji
// in their own colours.
#include "platform/sdl/font_library.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(FontFallbackTest, CjkAndEmojiAreDrawnByFontsThatHaveThem)
{
    OutwardLog log;
    FontLibrary fonts(2, log);
    const FontSpec font{"MyriadPro-Semibold", 20};
    // Ideographs are about one em wide; a missing-glyph box would be half that.
    EXPECT_GE(fonts.measure("\xE6\x9D\xB1\xE4\xBA\xAC", font).x, 1.6 * font.size);

    const Picture* slot = fonts.picture("\xF0\x9F\x8E\xB0", font, Fill{Color{1, 1, 1, 1}}, 2);
    ASSERT_NE(slot, nullptr);
    const SurfacePtr straight = slot->straight();
    SDL_Surface* s = straight.get();
    EXPECT_GE(s->w, font.size);
    EXPECT_EQ(s->h, static_cast<int>(fonts.measure("x", font).y * 2));
    // A white fill stays white on plain glyphs; the emoji keeps colours of its own.
    bool coloured = false;
    SDL_LockSurface(s);
    for (int i = 0; i < s->w * s->h && !coloured; ++i) {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[i];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        coloured = (p >> 24) > 128 && (std::abs(r - g) > 60 || std::abs(g - b) > 60);
    }
    SDL_UnlockSurface(s);
    EXPECT_TRUE(coloured);
}

} // namespace
} // namespace fg
