// The texts of the leaderboard's rows, from the Score objects of the service's answer in
// the order it gives them: at most 100 rows, ranked from 1.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fg {

struct LeaderboardRow {
    std::string rank;
    std::string user;
    std::string level;
    std::string score;
};

inline constexpr std::size_t leaderboard_size = 100;

// A name longer than 28 bytes shows its first 28 bytes and "...", cut back to the start
// of a user-perceived character so that no part of one is drawn; an object without a name shows
// "undefined".
std::string leaderboard_name(const nlohmann::json& score);
// Level and score are whole numbers, the score with commas, however large the number (one
// of more than 21 digits in short scientific form, 1.8e+308): a value below 0 shows as 0,
// and a field that is not a number stays empty.
std::vector<LeaderboardRow> leaderboard_rows(const nlohmann::json& results);

} // namespace fg
