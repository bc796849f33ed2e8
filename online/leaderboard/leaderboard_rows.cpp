#include "online/leaderboard/leaderboard_rows.hpp"

#include "platform/core/graphemes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fg {

namespace {

constexpr std::size_t longest_name = 28;

std::string short_form(const std::string& digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", std::strtod(digits.c_str(), nullptr));
    return text;
}

// Numbers of more digits than this are written in short scientific form (1.8e+308): no
// valid level or score comes near, and a cell cannot show hundreds of digits.
constexpr std::size_t most_digits = 21;

// Commas between groups of three of a run of digits, or the short form of a longer run.
std::string grouped(std::string digits)
{
    if (digits.size() > most_digits)
        return short_form(digits);
    for (std::size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, 1, ',');
    return digits;
}

std::string plain(std::string digits) { return digits.size() > most_digits ? short_form(digits) : digits; }

// Any number the service can hold as the digits of a whole number, rounded to the nearest
// (halves up), without overflow however large it is. A value below 0, outside every valid
// range, shows as 0 (never as a negative score). A field that is missing or not a number
// has no text.
std::string whole_digits(const nlohmann::json& score, const char* key)
{
    const auto value = score.find(key);
    if (value == score.end() || !value->is_number())
        return {};
    if (value->is_number_unsigned())
        return std::to_string(value->get<std::uint64_t>());
    if (value->is_number_integer())
        return std::to_string(std::max<std::int64_t>(0, value->get<std::int64_t>()));
    double n = value->get<double>();
    if (std::isnan(n) || n < 0.5)
        return "0";
    n = std::isinf(n) ? std::numeric_limits<double>::max() : std::floor(n + 0.5);
    // Every double of this size is whole, and "%.0f" writes its exact digits.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", n);
    return digits;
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
    return std::string(grapheme_prefix(text, longest_name)) + "...";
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
        rows.push_back({std::to_string(rows.size() + 1), leaderboard_name(score), plain(whole_digits(score, "level")),
                        grouped(whole_digits(score, "totalcredits"))});
    }
    return rows;
}

} // namespace fg
