// A game already in the machine scene, with a player record of the test's choosing.
#pragma once
#include "tests/support/harness.hpp"

#include <fstream>

namespace fg::testing {

// Frames of the sheet by symbol: one frame each is enough for rigging.
namespace frame {
inline constexpr int DDs = 12, bar1 = 15, bar2 = 19, bar3 = 23, bonus = 27, cherries = 28, seven = 36, ZEL = 41;
}

inline void write_scores(const std::filesystem::path& dir, nlohmann::json scores)
{
    nlohmann::json record = {{"progressive", 200000}, {"totalcredits", 2000}, {"levelprogress", 0}, {"level", 1}};
    record.update(scores);
    std::ofstream(dir / "playerscores.json") << record.dump();
}

inline void enter_machine(Harness& game)
{
    game.game().engine.scenes().goto_scene("luckyslots");
    game.advance(3100); // the glide down to the reels
}

// Nine cells where line 1 (the middle row) shows a, b, c and nothing else can pay.
inline std::vector<int> middle_row(int a, int b, int c)
{
    return {frame::bar1, a, frame::bar2, frame::bar3, b, frame::seven, frame::cherries, c, frame::bar1};
}

inline void spin(Harness& game, const std::vector<int>& frames)
{
    game.ok({{"cmd", "rig"}, {"frames", frames}});
    game.tap("spin");
}

inline std::vector<nlohmann::json> events_of(const nlohmann::json& log, const std::string& kind)
{
    std::vector<nlohmann::json> found;
    for (const auto& e : log)
        if (e["kind"] == kind)
            found.push_back(e);
    return found;
}

} // namespace fg::testing
