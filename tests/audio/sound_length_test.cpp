#include "platform/audio/mp3_length.hpp"
#include "platform/audio/sound_length.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fg {
namespace {

std::string bytes_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The browser reads lengths from the frame headers; they must agree with the desktop's
// decoder on every shipped sound, or the two builds time the game's sounds apart.
TEST(SoundLengthTest, FrameHeadersAgreeWithTheDecoderOnEveryShippedSound)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FG_SOURCE_DIR) / "sounds")) {
        const int decoded = sound_length_ms(entry.path().string());
        ASSERT_GT(decoded, 0) << entry.path();
        EXPECT_NEAR(mp3_length_ms(bytes_of(entry.path())), decoded, 1) << entry.path();
        ++seen;
    }
    EXPECT_GE(seen, 12);
}

TEST(SoundLengthTest, BytesWithoutAudioFramesHaveNoLength)
{
    const std::string cases[] = {"", "ID3", std::string(400, '\xFF'), "not a sound at all", "ID3\x04\0\0\0\0\x7F\x7F"};
    for (const auto& bytes : cases)
        EXPECT_EQ(mp3_length_ms(bytes), 0);
}

} // namespace
} // namespace fg
