#include "app/stores/record_codec.hpp"

#include "app/stores/document_error.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace fg {
namespace {

using nlohmann::json;

const json& require_object(const json& document)
{
    if (!document.is_object())
        throw DocumentError("the document is not an object");
    return document;
}

[[noreturn]] void wrong_type(const char* key, const char* expected)
{
    throw DocumentError(std::string(key) + " is not " + expected);
}

// Other writers may put a whole number in exponent or decimal form (2e3, 2000.0); such a
// value is still whole, a fraction is not.
std::int64_t as_whole(const json& value, const char* key)
{
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            wrong_type(key, "a whole number in range");
        return value.get<std::int64_t>();
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (std::isfinite(real) && std::trunc(real) == real && real >= -limit && real < limit)
            return static_cast<std::int64_t>(real);
    }
    wrong_type(key, "a whole number");
}

// A null is what a writer leaves for a value it could not express; it counts as absent.
const json* find_field(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::int64_t whole_field(const json& object, const char* key, std::int64_t fallback)
{
    const json* value = find_field(object, key);
    return value ? as_whole(*value, key) : fallback;
}

int int_field(const json& object, const char* key, int fallback)
{
    const std::int64_t whole = whole_field(object, key, fallback);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        wrong_type(key, "a whole number in range");
    return static_cast<int>(whole);
}

// Reals must stay finite: an infinity would be written back as null and lose the value.
double real_field(const json& object, const char* key, double fallback)
{
    const json* value = find_field(object, key);
    if (!value)
        return fallback;
    if (!value->is_number() || !std::isfinite(value->get<double>()))
        wrong_type(key, "a finite number");
    return value->get<double>();
}

bool bool_field(const json& object, const char* key, bool fallback)
{
    const json* value = find_field(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        wrong_type(key, "a boolean");
    return value->get<bool>();
}

std::optional<std::string> text_field(const json& object, const char* key)
{
    const json* value = find_field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrong_type(key, "a text");
    return value->get<std::string>();
}

void put_text(json& object, const char* key, const std::optional<std::string>& text)
{
    if (text)
        object[key] = *text;
}

} // namespace

json encode(const PlayerScores& record)
{
    return {
        {"progressive", record.progressive},
        {"totalcredits", record.totalcredits},
        {"levelprogress", record.levelprogress},
        {"level", record.level},
        {"wheelrotation", record.wheelrotation},
        {"jackpot", record.jackpot},
    };
}

json encode(const GameSettings& record)
{
    return {
        {"SoundFX", record.SoundFX},
        {"GameMusic", record.GameMusic},
        {"Notifications", record.Notifications},
    };
}

json encode(const UpgradeTime& record)
{
    return {
        {"doublefinishtime", record.doublefinishtime},
        {"doubleremainingtime", record.doubleremainingtime},
    };
}

json encode(const LuckyTime& record)
{
    return {
        {"luckyfinishtime", record.luckyfinishtime},
        {"luckyremainingtime", record.luckyremainingtime},
    };
}

json encode(const TimeRemaining& record) { return {{"collecttime", record.collecttime}}; }

json encode(const ProgressiveTimer& record) { return {{"exittime", record.exittime}}; }

json encode_fbtimer(FbTimer record) { return record; }

json encode(const User& record)
{
    json object = json::object();
    put_text(object, "id", record.id);
    put_text(object, "name", record.name);
    put_text(object, "scoreId", record.scoreId);
    return object;
}

PlayerScores decode_playerscores(const json& document)
{
    const json& object = require_object(document);
    const PlayerScores fallback;
    PlayerScores record;
    record.progressive = real_field(object, "progressive", fallback.progressive);
    record.totalcredits = whole_field(object, "totalcredits", fallback.totalcredits);
    record.levelprogress = real_field(object, "levelprogress", fallback.levelprogress);
    record.level = int_field(object, "level", fallback.level);
    record.wheelrotation = real_field(object, "wheelrotation", fallback.wheelrotation);
    record.jackpot = int_field(object, "jackpot", fallback.jackpot);
    return record;
}

GameSettings decode_gamesettings(const json& document)
{
    const json& object = require_object(document);
    GameSettings record;
    record.SoundFX = bool_field(object, "SoundFX", record.SoundFX);
    record.GameMusic = bool_field(object, "GameMusic", record.GameMusic);
    record.Notifications = bool_field(object, "Notifications", record.Notifications);
    return record;
}

UpgradeTime decode_upgradetime(const json& document)
{
    const json& object = require_object(document);
    UpgradeTime record;
    record.doublefinishtime = whole_field(object, "doublefinishtime", record.doublefinishtime);
    record.doubleremainingtime = whole_field(object, "doubleremainingtime", record.doubleremainingtime);
    return record;
}

LuckyTime decode_luckytime(const json& document)
{
    const json& object = require_object(document);
    LuckyTime record;
    record.luckyfinishtime = whole_field(object, "luckyfinishtime", record.luckyfinishtime);
    record.luckyremainingtime = whole_field(object, "luckyremainingtime", record.luckyremainingtime);
    return record;
}

TimeRemaining decode_timeremaining(const json& document, std::int64_t now)
{
    const json& object = require_object(document);
    return {whole_field(object, "collecttime", TimeRemaining::default_at(now).collecttime)};
}

ProgressiveTimer decode_progressivetimer(const json& document)
{
    const json* exittime = find_field(require_object(document), "exittime");
    if (!exittime)
        throw DocumentError("exittime is missing");
    return {as_whole(*exittime, "exittime")};
}

FbTimer decode_fbtimer(const json& document) { return as_whole(document, "the document"); }

User decode_user(const json& document)
{
    const json& object = require_object(document);
    return {text_field(object, "id"), text_field(object, "name"), text_field(object, "scoreId")};
}

} // namespace fg
