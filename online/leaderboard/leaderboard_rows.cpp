#include "online/leaderboard/leaderboard_rows.hpp"

#include "app/stores/comma_value.hpp"

#include <cmath>

namespace fg {

namespace {

constexpr std::size_t longest_name = 28;

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A whole number as plain digits; anything else has no text.
std::string plain_number(const nlohmann::json& score, const char* key)
{
    const auto value = score.find(key);
    if (value == score.end() || !value->is_number())
        return {};
    if (value->is_number_integer())
        return value->dump();
    const double n = value->get<double>();
    return std::isfinite(n) && std::fabs(n) < 9e15 ? std::to_string(std::llround(n)) : std::string();
}

std::string credits(const nlohmann::json& score)
{
    const auto value = score.find("totalcredits");
    if (value == score.end() || !value->is_number())
        return {};
    const double n = value->get<double>();
    if (value->is_number_integer())
        return comma_value(value->get<long long>());
    return std::isfinite(n) && std::fabs(n) < 9e15 ? comma_value(std::llround(n)) : std::string();
}

} // namespace

std::string leaderboard_name(const nlohmann::json& score)
{
    const auto name = score.find("username");
    if (name == score.end() || !name->is_string())
        return "undefined";
    const std::string& text = name->get_ref<const std::string&>();
    if (text.size() <= longest_name)
        return text;
    std::size_t cut = longest_name;
    while (cut > 0 && continuation_byte(text[cut]))
        --cut;
    return text.substr(0, cut) + "...";
}

std::vector<LeaderboardRow> leaderboard_rows(const nlohmann::json& results)
{
    std::vector<LeaderboardRow> rows;
    if (!results.is_array())
        return rows;
    for (const auto& score : results) {
        if (rows.size() == leaderboard_size)
            break;
        if (!score.is_object())
            continue;
        rows.push_back({std::to_string(rows.size() + 1), leaderboard_name(score), plain_number(score, "level"),
                        credits(score)});
    }
    return rows;
}

} // namespace fg
