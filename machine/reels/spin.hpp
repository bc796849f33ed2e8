// Evaluating a whole spin: every played line, the total after doubling, and the outcome class
// that decides what the machine does next (wheel, celebration or nothing).
#pragma once
#include <algorithm>
#include <array>
#include <string_view>

#include "machine/reels/line.hpp"
#include "machine/reels/paylines.hpp"
#include "machine/reels/randomize.hpp"

namespace fg::reels {

// What the payouts of a spin read from the player's state at the third reel's stop.
struct PlayState {
    int linesplayed = 1; // 1 to 5
    int level = 1;       // playerscores.level at the moment of evaluation
    bool doublepayouts = false;
    double progressive = 200000.0; // playerscores.progressive
};

enum class Outcome : std::uint8_t { wheel, jackpot, big, plain, none };
inline constexpr int outcome_count = 5;

// A total from this amount on is celebrated as a jackpot-size win, whatever paid it.
inline constexpr Credits jackpot_size_win = 200000;
inline constexpr Credits big_win_floor = 400;
inline constexpr Credits big_win_per_level = 40;

constexpr Outcome outcome_class(Credits totalwin, bool bonusmark, int level) {
    if (totalwin >= jackpot_size_win) return Outcome::jackpot; // bonus marks are then ignored
    if (bonusmark) return Outcome::wheel;
    if (totalwin >= big_win_floor && totalwin >= big_win_per_level * level) return Outcome::big;
    return totalwin > 0 ? Outcome::plain : Outcome::none;
}

std::string_view outcome_name(Outcome outcome);

struct SpinResult {
    std::array<Credits, payline_count> linewins{}; // single amounts; unplayed and losing lines 0
    std::array<int, payline_count> bonusmarks{};
    Credits totalwin = 0; // after doubling
    bool jackpot = false; // some played line paid the progressive jackpot
    Outcome outcome = Outcome::none;
    friend bool operator==(const SpinResult&, const SpinResult&) = default;
};

// The sum of the line wins; double payouts double only the total, never the line entries.
constexpr Credits totalwin(const std::array<Credits, payline_count>& linewins, bool doublepayouts) {
    Credits total = 0;
    for (Credits win : linewins) total += win;
    return doublepayouts ? 2 * total : total;
}

// Lines 1 to linesplayed in order, each with its cells from the payline table. Pure: the caller
// shows the win and records a jackpot.
inline SpinResult evaluatespin(const ResultCells& cells, const PlayState& play) {
    SpinResult result;
    const int lines = std::clamp(play.linesplayed, 0, payline_count);
    bool bonusmark = false;
    for (int line = 1; line <= lines; ++line) {
        const Payline& payline = paylines[static_cast<std::size_t>(line - 1)];
        const LineResult won = evaluateline(cells[static_cast<std::size_t>(payline[0] - 1)].symbol(),
                                            cells[static_cast<std::size_t>(payline[1] - 1)].symbol(),
                                            cells[static_cast<std::size_t>(payline[2] - 1)].symbol(),
                                            play.level, play.progressive);
        result.linewins[static_cast<std::size_t>(line - 1)] = won.linewin;
        result.bonusmarks[static_cast<std::size_t>(line - 1)] = won.bonusmark;
        bonusmark = bonusmark || won.bonusmark != 0;
        result.jackpot = result.jackpot || won.jackpot;
    }
    result.totalwin = totalwin(result.linewins, play.doublepayouts);
    result.outcome = outcome_class(result.totalwin, bonusmark, play.level);
    return result;
}

} // namespace fg::reels
