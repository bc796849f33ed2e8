/*
 * Converts the stores' records to JSON documents and back. The encode functions clamp numbers into
 * the ranges that the decoders accept, so a saved number is taken when it is read again. In
 * decoding, a document of the wrong shape raises DocumentError, while a bad field normally takes
 * its default and adds an entry to the caller's fault list. Field readers such as whole_field()
 * settle the type first, then within() settles the range.
 */
#include "app/stores/record_codec.hpp"

#include "app/stores/document_error.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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

// Outside these the game would misbehave (a level below 1 pays for spinning, a negative
// balance spins for free) or overflow; such a value is a damaged document's.
constexpr std::int64_t largest_credits = 1'000'000'000'000'000'000;
// Fits in an int, which int_within() relies on when it narrows the checked value.
constexpr int largest_level = 1'000'000'000;
// Below 2 to the power 53, so a double still holds every whole amount up to it exactly.
constexpr double largest_progressive = 1e15;
// The last second of the year 9999: later stored times are not times.
constexpr std::int64_t latest_time = 253'402'300'799;

// Other writers may put a whole number in exponent or decimal form (2e3, 2000.0); such a
// value is still whole, a fraction is not.
std::optional<std::int64_t> as_whole(const json& value)
{
    // nlohmann's is_number_integer() is true for unsigned values too, so they are tested first:
    // 9223372036854775808 is one above the largest signed value and would not survive the
    // conversion.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // The upper comparison is strict because 2^63 itself does not fit, while -2^63 does. So
        // 2e3 gives 2000, while 2.5 and 1e19 give nothing.
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (std::isfinite(real) && std::trunc(real) == real && real >= -limit && real < limit)
            return static_cast<std::int64_t>(real);
    }
    return std::nullopt;
}

// A null is what a writer leaves for a value it could not express; it counts as absent.
const json* find_field(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// A value of the wrong type costs its field only: the field takes its default.
template <class T>
T wrong_kind(const json& value, T fallback, const char* key, const char* expected, FieldFaults* faults)
{
    // faults may be null, and then the default is taken silently. The replace handler keeps dump()
    // from throwing on text that is not valid UTF-8.
    if (faults)
        faults->push_back({key, std::string(key) + " " + value.dump(-1, ' ', false, json::error_handler_t::replace) +
                                    " is not " + expected + "; the default " + json(fallback).dump() + " is used"});
    return fallback;
}

std::int64_t whole_field(const json& object, const char* key, std::int64_t fallback, FieldFaults* faults)
{
    const json* value = find_field(object, key);
    if (!value)
        return fallback;
    const auto whole = as_whole(*value);
    return whole ? *whole : wrong_kind(*value, fallback, key, "a whole number", faults);
}

// Reals must stay finite: an infinity would be written back as null and lose the value.
double real_field(const json& object, const char* key, double fallback, FieldFaults* faults)
{
    const json* value = find_field(object, key);
    if (!value)
        return fallback;
    // A number that the loader turned into a text, such as 1e400, fails the first test and takes
    // the default.
    if (!value->is_number() || !std::isfinite(value->get<double>()))
        return wrong_kind(*value, fallback, key, "a finite number", faults);
    return value->get<double>();
}

bool bool_field(const json& object, const char* key, bool fallback, FieldFaults* faults)
{
    const json* value = find_field(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        return wrong_kind(*value, fallback, key, "a boolean", faults);
    return value->get<bool>();
}

std::optional<std::string> text_field(const json& object, const char* key, FieldFaults* faults)
{
    const json* value = find_field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string()) {
        if (faults)
            faults->push_back({key, std::string(key) + " is not a text; it is left out"});
        return std::nullopt;
    }
    return value->get<std::string>();
}

void put_text(json& object, const char* key, const std::optional<std::string>& text)
{
    // An absent text writes no key at all, so text_field() reads it back as absent.
    if (text)
        object[key] = *text;
}

template <class T>
T within(T value, T low, T high, T fallback, const char* key, const char* range, FieldFaults* faults)
{
    // Both bounds are allowed. A balance of -5 takes the default; it is not moved to the nearest
    // bound, as capped() does in encoding.
    if (value >= low && value <= high)
        return value;
    if (faults)
        faults->push_back({key, std::string(key) + " " + json(value).dump() + " is outside " + range +
                                    "; the default " + json(fallback).dump() + " is used"});
    return fallback;
}

// For fields that stay below their upper bound (a share below 1, an angle below 360).
double below(double value, double low, double high, double fallback, const char* key, const char* range,
             FieldFaults* faults)
{
    // nextafter gives the largest double below high, so the inclusive test in within() refuses 1.0
    // for a share but accepts 0.999.
    return within(value, low, std::nextafter(high, low), fallback, key, range, faults);
}

std::int64_t whole_within(const json& object, const char* key, std::int64_t low, std::int64_t high,
                          std::int64_t fallback, const char* range, FieldFaults* faults)
{
    // A fallback from whole_field() passes through the range test too, so it must lie within low
    // and high or a fault is reported for it.
    return within(whole_field(object, key, fallback, faults), low, high, fallback, key, range, faults);
}

int int_within(const json& object, const char* key, int low, int high, int fallback, const char* range,
               FieldFaults* faults)
{
    // The range is tested in 64 bits before narrowing: 4294967297 would turn into 1 if it were
    // cast first.
    return static_cast<int>(whole_within(object, key, low, high, fallback, range, faults));
}

std::int64_t time_field(const json& object, const char* key, std::int64_t fallback, FieldFaults* faults)
{
    return whole_within(object, key, 0, latest_time, fallback, "0 to the year 9999", faults);
}

// What is written is what a reader takes: values are held to the ranges the decoders accept.
std::int64_t capped(std::int64_t value, std::int64_t low, std::int64_t high) { return std::clamp(value, low, high); }
double capped(double value, double low, double high)
{
    if (!(value >= low)) // also a NaN
        return low;
    return std::min(value, high);
}
std::int64_t capped_time(std::int64_t time) { return capped(time, std::int64_t{0}, latest_time); }

} // namespace

// owedcredits and pendingwheel are written only while a pull owes something, and
// bonuscollecttime once a bonus has been collected, so that a settled document reads as it
// always did.
json encode(const PlayerScores& record)
{
    // The decoder adds owedcredits to totalcredits, so the two together must stay within
    // largest_credits. With 500 owed, a balance at the limit is written 500 lower, and decoding
    // brings it back to the limit.
    const std::int64_t owed = capped(record.owedcredits, std::int64_t{0}, largest_credits);
    json object = {
        {"progressive", capped(record.progressive, 0.0, largest_progressive)},
        {"totalcredits", capped(record.totalcredits, std::int64_t{0}, largest_credits - owed)},
        {"levelprogress", capped(record.levelprogress, 0.0, std::nextafter(1.0, 0.0))},
        {"level", capped(std::int64_t{record.level}, std::int64_t{1}, std::int64_t{largest_level})},
        {"wheelrotation", capped(record.wheelrotation, 0.0, std::nextafter(360.0, 0.0))},
        {"jackpot", record.jackpot == 1 ? 1 : 0},
    };
    if (owed > 0)
        object["owedcredits"] = owed;
    // The flag is written only as 1; a missing key decodes to 0.
    if (record.pendingwheel == 1)
        object["pendingwheel"] = 1;
    if (record.bonuscollecttime > 0)
        object["bonuscollecttime"] = capped_time(record.bonuscollecttime);
    return object;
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
    // The finish time is clamped; the remaining time is written as it is, since its decoder checks
    // only for a whole number.
    return {
        {"doublefinishtime", capped_time(record.doublefinishtime)},
        {"doubleremainingtime", record.doubleremainingtime},
    };
}

json encode(const LuckyTime& record)
{
    return {
        {"luckyfinishtime", capped_time(record.luckyfinishtime)},
        {"luckyremainingtime", record.luckyremainingtime},
    };
}

// The outer braces make an object with one pair; the pair alone would become an array of two
// elements.
json encode(const TimeRemaining& record) { return {{"collecttime", capped_time(record.collecttime)}}; }

json encode(const ProgressiveTimer& record) { return {{"exittime", capped_time(record.exittime)}}; }

// The whole document is one bare number, the form that decode_fbtimer() expects.
json encode_fbtimer(FbTimer record) { return capped_time(record); }

json encode(const User& record)
{
    // Starts as an object, because with no text set a default json would be written as null, which
    // decode_user() refuses.
    json object = json::object();
    put_text(object, "id", record.id);
    put_text(object, "name", record.name);
    put_text(object, "scoreId", record.scoreId);
    return object;
}

PlayerScores decode_playerscores(const json& document, FieldFaults* faults)
{
    const json& object = require_object(document);
    // f holds the untouched defaults that serve as fallbacks while record is being filled.
    const PlayerScores f;
    PlayerScores record;
    record.progressive = within(real_field(object, "progressive", f.progressive, faults), 0.0, largest_progressive,
                                f.progressive, "progressive", "0 to 1e15", faults);
    record.totalcredits =
        whole_within(object, "totalcredits", 0, largest_credits, f.totalcredits, "0 to 1e18", faults);
    record.levelprogress = below(real_field(object, "levelprogress", f.levelprogress, faults), 0.0, 1.0,
                                 f.levelprogress, "levelprogress", "0 up to below 1", faults);
    record.level = int_within(object, "level", 1, largest_level, f.level, "1 to 1e9", faults);
    record.wheelrotation = below(real_field(object, "wheelrotation", f.wheelrotation, faults), 0.0, 360.0,
                                 f.wheelrotation, "wheelrotation", "0 up to below 360", faults);
    record.jackpot = int_within(object, "jackpot", 0, 1, f.jackpot, "{0, 1}", faults);
    // Both numbers are at most 1e18, so their sum of at most 2e18 cannot overflow 64 bits before
    // it is cut to the limit. 2000 held and 500 owed give 2500, and the record's own owedcredits
    // is not set from the document.
    const std::int64_t owed = whole_within(object, "owedcredits", 0, largest_credits, 0, "0 to 1e18", faults);
    // The pull that owed these never finished: they are the player's now.
    record.totalcredits = std::min(record.totalcredits + owed, largest_credits);
    record.pendingwheel = int_within(object, "pendingwheel", 0, 1, 0, "{0, 1}", faults);
    record.bonuscollecttime = time_field(object, "bonuscollecttime", 0, faults);
    return record;
}

GameSettings decode_gamesettings(const json& document, FieldFaults* faults)
{
    const json& object = require_object(document);
    GameSettings record;
    record.SoundFX = bool_field(object, "SoundFX", record.SoundFX, faults);
    record.GameMusic = bool_field(object, "GameMusic", record.GameMusic, faults);
    record.Notifications = bool_field(object, "Notifications", record.Notifications, faults);
    return record;
}

UpgradeTime decode_upgradetime(const json& document, FieldFaults* faults)
{
    const json& object = require_object(document);
    UpgradeTime record;
    record.doublefinishtime = time_field(object, "doublefinishtime", record.doublefinishtime, faults);
    record.doubleremainingtime = whole_field(object, "doubleremainingtime", record.doubleremainingtime, faults);
    return record;
}

LuckyTime decode_luckytime(const json& document, FieldFaults* faults)
{
    const json& object = require_object(document);
    LuckyTime record;
    record.luckyfinishtime = time_field(object, "luckyfinishtime", record.luckyfinishtime, faults);
    record.luckyremainingtime = whole_field(object, "luckyremainingtime", record.luckyremainingtime, faults);
    return record;
}

TimeRemaining decode_timeremaining(const json& document, std::int64_t now, FieldFaults* faults)
{
    const json& object = require_object(document);
    // The default depends on the clock, so now must be given by the caller; a document without
    // collecttime gets default_at(now).
    return {time_field(object, "collecttime", TimeRemaining::default_at(now).collecttime, faults)};
}

ProgressiveTimer decode_progressivetimer(const json& document)
{
    // This document has a single field and no fault list: a missing, null or bad exittime fails
    // the whole document.
    const json* exittime = find_field(require_object(document), "exittime");
    if (!exittime)
        throw DocumentError("exittime is missing");
    const auto time = as_whole(*exittime);
    // The test for an empty time comes first, and wrong_type() does not return, so time is
    // dereferenced only when it holds a value.
    if (!time || *time < 0 || *time > latest_time)
        wrong_type("exittime", "a time from 0 to the year 9999");
    return {*time};
}

FbTimer decode_fbtimer(const json& document, FieldFaults* faults)
{
    const auto time = as_whole(document);
    if (!time)
        return wrong_kind<std::int64_t>(document, 0, "the document", "a whole number", faults);
    // T is named because the int 0 and the 64-bit time would otherwise give the compiler two types
    // to choose from.
    return within<std::int64_t>(*time, 0, latest_time, 0, "the document", "0 to the year 9999", faults);
}

User decode_user(const json& document, FieldFaults* faults)
{
    const json& object = require_object(document);
    // The values fill User by position, so their order must match its fields.
    return {text_field(object, "id", faults), text_field(object, "name", faults), text_field(object, "scoreId", faults)};
}

} // namespace fg
