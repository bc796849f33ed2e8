#include "platform/audio/mixer_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fg {
namespace {

// A decoder that waits, then takes its steps, then ends as the test says; every decode
// it begins is noted.
struct Scripted {
    int waits = 1;
    int steps = 2;
    bool fails = false;
    std::vector<std::string> begun;
    std::vector<MixFormat> formats;
};

class ScriptedDecode final : public SteppedDecode {
public:
    explicit ScriptedDecode(const Scripted& script) : m_script(script) {}
    Progress step() override
    {
        if (m_waited < m_script.waits) {
            ++m_waited;
            return Progress::waiting;
        }
        if (m_script.fails)
            return Progress::failed;
        return ++m_stepped < m_script.steps ? Progress::stepped : Progress::done;
    }
    Uint8* take(std::size_t& bytes) override
    {
        bytes = 4096;
        return static_cast<Uint8*>(SDL_calloc(1, bytes));
    }

private:
    const Scripted& m_script;
    int m_waited = 0;
    int m_stepped = 0;
};

class SteppedDecodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir);
        for (const char* file : {"ding.mp3", "overlay.mp3"})
            std::filesystem::copy_file(std::filesystem::path(FG_SOURCE_DIR) / "sounds" / file, dir / file,
                                       std::filesystem::copy_options::overwrite_existing);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio.open_device();
        ASSERT_TRUE(audio.audible());
        audio.decode_in_steps([this](const std::string& path, const MixFormat& format) -> std::unique_ptr<SteppedDecode> {
            if (!std::filesystem::exists(path))
                return nullptr;
            script.begun.push_back(std::filesystem::path(path).filename().string());
            script.formats.push_back(format);
            return std::make_unique<ScriptedDecode>(script);
        });
    }
    std::vector<int> steps(int n)
    {
        std::vector<int> did;
        for (int i = 0; i < n; ++i)
            did.push_back(audio.decode_ahead());
        return did;
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stepped-decode-" + std::to_string(getpid()));
    OutwardLog log;
    MixerAudio audio{dir.string(), log, false};
    Scripted script;
};

// Waiting on the decoder leaves the frame to other work; each sound is decoded once, in
// the mixer's own format, and a sound whose decode is done is not decoded again.
TEST_F(SteppedDecodeTest, EachSoundIsDecodedOnceInStepsOfItsOwn)
{
    audio.length_ms("ding.mp3");
    audio.length_ms("overlay.mp3");
    EXPECT_EQ(steps(7), (std::vector<int>{false, true, true, false, true, true, false}));
    EXPECT_EQ(script.begun, (std::vector<std::string>{"ding.mp3", "overlay.mp3"}));
    EXPECT_GT(script.formats.at(0).frequency, 0);
    EXPECT_GT(script.formats.at(0).channels, 0);
    EXPECT_NE(script.formats.at(0).format, 0);
}

// A sound played while its decode goes on is decoded then, whole, and plays; the decode,
// once done, is let go rather than kept twice.
TEST_F(SteppedDecodeTest, ASoundPlayedBeforeItsDecodeEndsStillPlays)
{
    audio.length_ms("ding.mp3");
    EXPECT_FALSE(audio.decode_ahead());
    audio.play("ding.mp3", PlayMode::once, 0);
    EXPECT_EQ(steps(3), (std::vector<int>{true, true, false}));
    EXPECT_EQ(script.begun, std::vector<std::string>{"ding.mp3"});
    EXPECT_EQ(log.take().front()["kind"], "sound");
}

// A decode that fails, or a file the decoder cannot start on (gone since its length was
// read), is left to the mixer's own decoding, which tells of a missing file as before;
// neither is tried again.
TEST_F(SteppedDecodeTest, FailuresFallBackToTheMixersDecoding)
{
    script.fails = true;
    audio.length_ms("ding.mp3");
    audio.length_ms("overlay.mp3");
    std::filesystem::remove(dir / "overlay.mp3");
    log.take();
    EXPECT_EQ(steps(4), (std::vector<int>{false, true, true, false}));
    EXPECT_EQ(script.begun, std::vector<std::string>{"ding.mp3"});
    const auto said = log.take();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0]["line"], "missing sound: overlay.mp3");
}

} // namespace
} // namespace fg
