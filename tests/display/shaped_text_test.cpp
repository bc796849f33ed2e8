// Names in any script drawn as their writers wrote them: right-to-left letters joined and in
// reading order, marks and vowels on their letters, an emoji sequence as one picture, and
// the drawn clusters on the same boundaries as the reader's characters (Unicode TR 29).
#include "platform/core/graphemes.hpp"
#include "platform/sdl/font_library.hpp"

#include <gtest/gtest.h>

#include <set>

namespace fg {
namespace {

const std::string arabic = "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xD8\xA7\xD9\x84\xD9\x81\xD8\xA7\xD8\xA6\xD8\xB2 "
                           "\xD8\xA7\xD9\x84\xD9\x83\xD8\xA8\xD9\x8A\xD8\xB1"; // محمد الفائز الكبير
const std::string zalgo = "Z\xCC\xB7" "a\xCC\xB6" "l\xCC\xB8" "g\xCC\xB5" "o\xCC\xB4";     // Z̷a̶l̸g̵o̴
const std::string thai = "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2 "
                         "\xE0\xB9\x83\xE0\xB8\x88\xE0\xB8\x94\xE0\xB8\xB5";              // สมชาย ใจดี
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
                           "\xF0\x9F\x91\xA6 Family";                                     // 👨‍👩‍👧‍👦 Family

const FontSpec font{"MyriadPro-Semibold", 20};

// What the shaper gives for one run on its own: glyphs and clusters in drawing order.
std::vector<std::pair<unsigned, unsigned>> shaped_alone(const ShapedRun& run, const std::string& text, std::size_t start,
                                                        std::size_t end)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), unsigned(start), int(end - start));
    hb_buffer_set_direction(buffer, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.face->hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<std::pair<unsigned, unsigned>> glyphs;
    for (unsigned i = 0; i < count; ++i)
        glyphs.emplace_back(info[i].codepoint, info[i].cluster);
    hb_buffer_destroy(buffer);
    return glyphs;
}

class ShapedTextTest : public ::testing::Test {
protected:
    OutwardLog log;
    FontLibrary fonts{2, log};
    const ShapedLine& shape(const std::string& text)
    {
        const ShapedLine* line = fonts.shaped(text, font.name, 40);
        EXPECT_NE(line, nullptr);
        return *line;
    }
};

TEST_F(ShapedTextTest, GlyphClustersFallOnTheReadersCharactersInEveryScript)
{
    for (const std::string& name : {arabic, zalgo, thai, family}) {
        const ShapedLine& line = shape(name);
        std::set<std::size_t> clusters;
        for (const ShapedRun& run : line.runs)
            for (const ShapedGlyph& g : run.glyphs)
                clusters.insert(g.cluster);
        std::vector<std::size_t> starts = grapheme_boundaries(name);
        starts.pop_back(); // the end
        // Every drawn cluster starts a grapheme, and every grapheme is drawn.
        EXPECT_EQ(std::set<std::size_t>(starts.begin(), starts.end()), clusters) << name;
        EXPECT_GT(line.width, 0) << name;
    }
}

TEST_F(ShapedTextTest, EachRunIsDrawnInTheShapersOrderAndRightToLeftReadsFromTheRight)
{
    for (const std::string& name : {arabic, zalgo, thai, family}) {
        const ShapedLine& line = shape(name);
        double x = 0;
        for (const ShapedRun& run : line.runs) {
            EXPECT_DOUBLE_EQ(run.x, x) << name << ": runs follow each other";
            x += run.width;
            std::size_t start = name.size(), end = 0;
            std::vector<std::pair<unsigned, unsigned>> drawn;
            for (const ShapedGlyph& g : run.glyphs) {
                drawn.emplace_back(g.id, unsigned(g.cluster));
                start = std::min(start, g.cluster);
            }
            // The run reaches to the next run's first cluster, or the end.
            end = name.size();
            for (const ShapedRun& other : line.runs)
                for (const ShapedGlyph& g : other.glyphs)
                    if (g.cluster > start && g.cluster < end && &other != &run)
                        end = g.cluster;
            EXPECT_EQ(drawn, shaped_alone(run, name, start, end)) << name;
        }
    }
    // The Arabic name is one right-to-left run: its first letter is drawn rightmost, and the
    // letters join (their glyphs differ from the same letters shaped one by one).
    const ShapedLine& line = shape(arabic);
    ASSERT_EQ(line.runs.size(), 1u);
    const ShapedRun& run = line.runs.front();
    EXPECT_TRUE(run.right_to_left);
    EXPECT_EQ(run.glyphs.back().cluster, 0u);
    EXPECT_GT(run.glyphs.front().cluster, run.glyphs.back().cluster);
    const ShapedLine& alone = shape(arabic.substr(0, 2)); // م on its own
    EXPECT_NE(run.glyphs.back().id, alone.runs.front().glyphs.front().id) << "initial form, not isolated";
}

TEST_F(ShapedTextTest, AnEmojiSequenceIsOnePictureAndTheEllipsisEndsWhereTheReadingDoes)
{
    const ShapedLine& line = shape(family);
    ASSERT_GE(line.runs.size(), 2u);
    EXPECT_TRUE(line.runs.front().face->colour);
    EXPECT_EQ(line.runs.front().glyphs.size(), 1u) << "the family as one picture";

    // A cut right-to-left name ends on its left, a left-to-right one on its right.
    const std::string ellipsis = "\xE2\x80\xA6";
    // -1: the ellipsis is drawn left of every other glyph; 1: right of every other one.
    const auto ellipsis_side = [&](const std::string& text) {
        const ShapedLine& l = shape(text);
        double at = 0, least = 1e9, most = -1e9;
        for (const ShapedRun& r : l.runs)
            for (const ShapedGlyph& g : r.glyphs) {
                if (g.cluster == text.size() - ellipsis.size())
                    at = r.x + g.x;
                else
                    least = std::min(least, r.x + g.x), most = std::max(most, r.x + g.x);
            }
        return at <= least ? -1 : at >= most ? 1 : 0;
    };
    EXPECT_EQ(ellipsis_side(std::string(grapheme_prefix(arabic, 12)) + ellipsis), -1);
    EXPECT_EQ(ellipsis_side(std::string(grapheme_prefix(zalgo, 7)) + ellipsis), 1);
}

TEST_F(ShapedTextTest, AnEmojiIsAPictureWhereItsPresentationAsksForOne)
{
    const struct {
        const char* text;
        bool picture;
    } cases[] = {
        {"\xF0\x9F\x98\x80", true},              // 😀, a picture by default, though text fonts have it too
        {"\xF0\x9F\x98\x80\xEF\xB8\x8E", false}, // 😀 with selector 15: its text form
        {"\xE2\x98\xBA", false},                   // ☺, text by default
        {"\xE2\x98\xBA\xEF\xB8\x8F", true},      // ☺ with selector 16: the picture
    };
    for (const auto& c : cases) {
        const ShapedLine& line = shape(c.text);
        ASSERT_EQ(line.runs.size(), 1u) << c.text;
        EXPECT_EQ(line.runs.front().face->colour, c.picture) << c.text;
    }
}

TEST(GraphemesTest, ByteCutsFallOnTheLastWholeCharacter)
{
    const struct {
        std::string text;
        std::size_t bytes;
        std::string prefix;
    } cases[] = {
        {zalgo, 4, "Z\xCC\xB7"},               // not "Z̷a" without its mark
        {zalgo, 2, ""},                        // Z without its mark is no character of the name
        {thai, 27, thai.substr(0, 22)},        // never a letter without its vowel (ด and ี)
        {family, 24, ""},                      // the sequence is 25 bytes: all or nothing
        {family, 26, family.substr(0, 26)},
        {"e\xCC\x81" "clair", 2, ""},
        {"abc", 5, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grapheme_prefix(c.text, c.bytes), c.prefix) << c.text << " within " << c.bytes;
}

} // namespace
} // namespace fg
