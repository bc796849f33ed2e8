#include <gtest/gtest.h>

#include <vector>

#include "machine/reels/randomize.hpp"
#include "platform/core/random_source.hpp"

namespace fg::reels {
namespace {

// Hands out a fixed list of numbers and checks that every draw asks for the reel frames.
struct ScriptedUniform {
    std::vector<int> numbers;
    std::size_t next = 0;
    int operator()(int lo, int hi) {
        EXPECT_EQ(lo, 12);
        EXPECT_EQ(hi, 41);
        if (next >= numbers.size()) {
            ADD_FAILURE() << "drew more numbers than scripted";
            return lo;
        }
        return numbers[next++];
    }
};

std::vector<int> frames_of(const ResultCells& cells) {
    std::vector<int> frames;
    for (const ResultCell& cell : cells) frames.push_back(cell.randomreel);
    return frames;
}

TEST(Randomize, RedrawsTheBonusOnReelsOneAndTwoOnly) {
    // A 27 first on cells 1, 4 (twice) and 6 is drawn again; on cells 7 and 9 it stands.
    ScriptedUniform script{{27, 12, 41, 30, 27, 27, 15, 36, 27, 20, 27, 40, 27}};
    const ResultCells cells = randomize(script);
    EXPECT_EQ(frames_of(cells), (std::vector<int>{12, 41, 30, 15, 36, 20, 27, 40, 27}));
    EXPECT_EQ(cells[6].symbol(), Symbol::bonus);
    EXPECT_EQ(script.next, script.numbers.size());
}

TEST(Randomize, BlurStripsFollowTheSameRuleByReel) {
    ScriptedUniform script{{
        27, 18, 19, 27, 27, 20, 21, 22, 23, // reel 1
        24, 25, 26, 27, 28, 29, 30,         // reel 2
        27, 27, 12, 27, 41, 27,             // reel 3
    }};
    const BlurStrips strips = randomrandomize(script);
    EXPECT_EQ(strips[0], (BlurStrip{18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(strips[1], (BlurStrip{24, 25, 26, 28, 29, 30}));
    EXPECT_EQ(strips[2], (BlurStrip{27, 27, 12, 27, 41, 27}));
    EXPECT_EQ(script.next, script.numbers.size());
}

// The game's own source goes through the RandomSource overload; over many spins reels 1 and 2
// never show the bonus, reel 3 does, and every other frame turns up.
TEST(Randomize, GameRandomSourceNeverPutsTheBonusOnReelsOneAndTwo) {
    SeededRandom random(7);
    RandomSource& source = random;
    std::vector<int> seen(42, 0);
    for (int spin = 0; spin < 20000; ++spin) {
        const ResultCells cells = randomize(source);
        for (int cell = 1; cell <= 9; ++cell) {
            const int frame = cells[cell - 1].randomreel;
            ASSERT_TRUE(is_reel_frame(frame));
            if (cell <= 6) {
                ASSERT_NE(frame, bonus_frame) << "cell " << cell;
            }
            ++seen[frame];
        }
    }
    for (int frame = 12; frame <= 41; ++frame) EXPECT_GT(seen[frame], 0) << frame;
}

} // namespace
} // namespace fg::reels
