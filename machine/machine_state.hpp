// What the machine knows of the spin in progress; fresh each time the scene is created.
#pragma once
#include "machine/reels/randomize.hpp"
#include "machine/reels/spin.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fg {

enum class MachineMode { idle, spinning, celebrating, wheel };

std::string_view machine_mode_name(MachineMode mode);

struct MachineState {
    int linesplayed = 1;
    std::array<std::int64_t, 5> linewins{};
    std::array<int, 5> bonusmarks{};
    std::int64_t totalwin = 0;
    reels::ResultCells resultcells{};
    std::array<bool, 4> interstitialshown{};
    int winsoundlength = 0;
    MachineMode mode = MachineMode::idle;
};

// What the driver's `rig` command fixes for the next spin and the next wheel bonus.
struct MachineRig {
    std::optional<reels::ResultCells> frames;
    std::optional<int> wheel_peak; // tenths of a degree per frame, 40 to 70
};

} // namespace fg
