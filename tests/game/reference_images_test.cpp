// The main screens at 1136 × 640 against reference pictures kept in tests/reference, within
// a tolerance for anti-aliasing, so that a change of look is a decision and not an accident.
// FG_UPDATE_REFERENCES=1 writes the pictures anew; a mismatch leaves the frame beside the
// test's build folder for a look.
#include "tests/online/online_fixture.hpp"
#include "tests/support/harness.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fg {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Plays scripted sessions, saves a screenshot of each screen and measures it against a stored PNG
// of the same name. The path runs through expect_looks_like: it writes the frame, then either
// copies it over the reference or passes both files to compare, whose Difference is held to three
// limits. The pictures match only while the saved records, the taps and the advance times stay as
// they are, so changing any of these calls for new references.
struct Difference {
    double mean = 0;       // per channel, 0 to 255
    double far_share = 0;  // share of pixels with a channel off by more than 48
    // Stays false when either picture fails to load, too. The two numbers above are then still 0
    // and within their limits, so this flag is what fails the check.
    bool same_size = false;
};

// Brings both pictures to one 32-bit layout, whatever format the PNG had, so that compare can pick
// channels out by shifting. Returns null if loading or converting fails; otherwise the caller
// frees the surface.
SDL_Surface* load_argb(const fs::path& path)
{
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a surface of its own, so the loaded one goes whether or not the
    // conversion worked.
    SDL_FreeSurface(loaded);
    return argb;
}

Difference compare(const fs::path& a, const fs::path& b)
{
    Difference d;
    SDL_Surface* x = load_argb(a);
    SDL_Surface* y = load_argb(b);
    if (x && y && x->w == y->w && x->h == y->h) {
        d.same_size = true;
        double total = 0;
        long far = 0;
        for (int row = 0; row < x->h; ++row) {
            // The pitch counts bytes and may be larger than four times the width, so the row
            // offset is added to a byte pointer before the cast to pixels.
            const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(x->pixels) + row * x->pitch);
            const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(y->pixels) + row * y->pitch);
            for (int col = 0; col < x->w; ++col) {
                int worst = 0;
                // Blue, green and red in ARGB8888; alpha, at shift 24, is not compared.
                for (int shift : {0, 8, 16}) {
                    const int off = std::abs(int((p[col] >> shift) & 0xFF) - int((q[col] >> shift) & 0xFF));
                    total += off;
                    worst = std::max(worst, off);
                }
                // A pixel counts once however many of its channels are off, and an offset of
                // exactly 48 does not count.
                far += worst > 48;
            }
        }
        // At 1136 × 640 there are 727040 pixels, so a far_share under 0.01 lets 7270 of them be
        // far off and fails at 7271.
        const double pixels = double(x->w) * x->h;
        d.mean = total / (3 * pixels);
        d.far_share = far / pixels;
    }
    // SDL_FreeSurface takes null, so this also serves when a load failed.
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return d;
}

class ReferenceImages : public ::testing::Test {
protected:
    const fs::path references = fs::path(FG_SOURCE_DIR) / "tests" / "reference";
    const fs::path frames = fs::path(FG_SHOTS_DIR).parent_path() / "reference-frames";

    void expect_looks_like(Harness& game, const std::string& name)
    {
        fs::create_directories(frames);
        const fs::path frame = frames / (name + ".png");
        const fs::path reference = references / (name + ".png");
        game.ok({{"cmd", "screenshot"}, {"path", frame.string()}});
        // The variable only has to exist: even an empty value or 0 rewrites the references.
        // Nothing is compared in such a run, and the references folder must already be there, as
        // copy_file does not make it.
        if (std::getenv("FG_UPDATE_REFERENCES")) {
            fs::copy_file(frame, reference, fs::copy_options::overwrite_existing);
            return;
        }
        // A failed ASSERT leaves this helper only; the test goes on to its next screen.
        ASSERT_TRUE(fs::exists(reference)) << reference << ": run with FG_UPDATE_REFERENCES=1 to make it";
        const Difference d = compare(frame, reference);
        EXPECT_TRUE(d.same_size) << name;
        EXPECT_LT(d.mean, 3.0) << name << ": see " << frame;
        EXPECT_LT(d.far_share, 0.01) << name << ": see " << frame;
    }
};

TEST_F(ReferenceImages, TheMainScreensLookAsDecided)
{
    const auto dir = temp_dir();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // Harness starts on the folder. With levelprogress at 0.99, the one spin at the end is enough
    // for the level-up.
    std::ofstream(dir / "playerscores.json")
        << R"({"progressive": 200000, "totalcredits": 25000, "levelprogress": 0.99, "level": 4})";
    Harness game{dir};
    game.advance(500);
    expect_looks_like(game, "mainmenu");
    for (const char* overlay : {"options", "achievements", "highscores"}) {
        game.tap(overlay);
        game.advance(400);
        expect_looks_like(game, overlay);
        game.tap("close");
        game.advance(400);
    }
    game.tap("play");
    game.advance(3600);
    expect_looks_like(game, "luckyslots");
    game.tap("store");
    game.advance(400);
    expect_looks_like(game, "shop");
    game.tap("close");
    game.advance(400);
    game.ok({{"cmd", "rig"}, {"frames", {15, 12, 19, 23, 12, 36, 28, 12, 15}}}); // 10000 on the middle row
    game.tap("spin");
    // The celebration is animated, so another wait here would photograph another moment of it.
    game.advance(3000);
    expect_looks_like(game, "levelup-bigwin");
}

// Names in four scripts as their writers wrote them: right to left, with combining marks,
// Thai with its vowels, and an emoji family before a word.
TEST_F(ReferenceImages, NamesInEveryScriptLookAsDecidedInTheOptionsAndTheHighScores)
{
    // The tag names the folder and the picture. Some literals are split because a hex escape
    // swallows every hex digit after it: joined up, the letter a would become part of the escape
    // before it.
    const std::pair<std::string, std::string> names[] = {
        {"arabic", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xD8\xA7\xD9\x84\xD9\x81\xD8\xA7\xD8\xA6\xD8\xB2 "
                   "\xD8\xA7\xD9\x84\xD9\x83\xD8\xA8\xD9\x8A\xD8\xB1"},
        {"combining", "Z\xCC\xB7" "a\xCC\xB6" "l\xCC\xB8" "g\xCC\xB5" "o\xCC\xB4"},
        {"thai", "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2 "
                 "\xE0\xB9\x83\xE0\xB8\x88\xE0\xB8\x94\xE0\xB8\xB5"},
        {"emoji", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
                  "\xF0\x9F\x91\xA6 Family"},
    };
    nlohmann::json rows = nlohmann::json::array();
    // Levels run 40, 33, 26, 19 and credits 9876543, 8641976, 7407409, 6172842, so the rows arrive
    // already in falling order.
    for (std::size_t i = 0; i < std::size(names); ++i)
        rows.push_back({{"objectId", "o" + std::to_string(i)}, {"username", names[i].second},
                        {"level", 40 - 7 * int(i)}, {"totalcredits", 9876543 - 1234567 * int(i)}});
    test::FakeServer server;
    server.reply({200, nlohmann::json({{"results", rows}}).dump()});
    for (const auto& [tag, name] : names) {
        const auto dir = temp_dir() / tag;
        fs::create_directories(dir);
        std::ofstream(dir / "playerscores.json")
            << R"({"progressive": 200000, "totalcredits": 25000, "levelprogress": 0.5, "level": 4})";
        std::ofstream(dir / "user.json") << nlohmann::json({{"id", "abc"}, {"name", name}, {"scoreId", "s1"}}).dump();
        Harness game{testing::with_server(dir, server.url())};
        game.advance(500);
        game.tap("options");
        game.advance(400);
        expect_looks_like(game, "options-" + tag);
        // The leaderboard answer holds all four names at once, so one picture of it, on the first
        // turn, covers them.
        if (tag == names[0].first) {
            game.tap("close");
            game.advance(400);
            game.tap("highscores");
            ASSERT_TRUE(testing::run_until_answered(game, "query Score"));
            game.advance(400);
            expect_looks_like(game, "highscores-names");
        }
    }
}

} // namespace
} // namespace fg
