// A game with the shop open, and the documents a test puts on the device beforehand.
#pragma once
#include "tests/support/harness.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace fg::testing {

constexpr std::int64_t start = 1'700'000'000;

inline void write_json(const std::filesystem::path& file, const nlohmann::json& value)
{
    std::ofstream(file) << value.dump();
}

inline nlohmann::json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

inline void write_level(const std::filesystem::path& dir, int level)
{
    write_json(dir / "playerscores.json", {{"progressive", 200000},
                                           {"totalcredits", 2000},
                                           {"levelprogress", 0},
                                           {"level", level},
                                           {"wheelrotation", 0},
                                           {"jackpot", 0}});
}

// Opened as the menu's and the machine's buttons open it, and past its zoom.
inline void open_shop(Harness& game)
{
    game.game().engine.scenes().show_overlay("shop");
    game.advance(300);
}

inline std::vector<nlohmann::json> events_of(const nlohmann::json& events, const std::string& kind)
{
    std::vector<nlohmann::json> picked;
    for (const auto& e : events)
        if (e["kind"] == kind)
            picked.push_back(e);
    return picked;
}

inline std::vector<std::string> saved_documents(const nlohmann::json& events)
{
    std::vector<std::string> documents;
    for (const auto& e : events_of(events, "save"))
        documents.push_back(e["document"]);
    return documents;
}

} // namespace fg::testing
