// JSON form of each store record. A missing field takes its default; a field of the wrong
// type, like a value outside the field's range, takes the field's default and is reported
// in `faults`, and the other fields are kept. Only a document that is not of its record's
// form at all (not an object) is unusable (DocumentError). Keys that no record knows are
// dropped. Encoding holds every value to the range that decoding accepts.
#pragma once
#include "app/stores/records.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace fg {

// A field whose value was replaced by its default, and why.
struct FieldFault {
    std::string field;
    std::string problem;
};
using FieldFaults = std::vector<FieldFault>;

nlohmann::json encode(const PlayerScores& record);
nlohmann::json encode(const GameSettings& record);
nlohmann::json encode(const UpgradeTime& record);
nlohmann::json encode(const LuckyTime& record);
nlohmann::json encode(const TimeRemaining& record);
nlohmann::json encode(const ProgressiveTimer& record);
nlohmann::json encode_fbtimer(FbTimer record);
nlohmann::json encode(const User& record);

// Credits owed by an unfinished pull are counted into totalcredits here.
PlayerScores decode_playerscores(const nlohmann::json& document, FieldFaults* faults = nullptr);
GameSettings decode_gamesettings(const nlohmann::json& document, FieldFaults* faults = nullptr);
UpgradeTime decode_upgradetime(const nlohmann::json& document, FieldFaults* faults = nullptr);
LuckyTime decode_luckytime(const nlohmann::json& document, FieldFaults* faults = nullptr);
// `now` gives the default of a missing collecttime.
TimeRemaining decode_timeremaining(const nlohmann::json& document, std::int64_t now, FieldFaults* faults = nullptr);
// A progressivetimer without a usable exittime has nothing to measure from, so it is unusable.
ProgressiveTimer decode_progressivetimer(const nlohmann::json& document);
FbTimer decode_fbtimer(const nlohmann::json& document, FieldFaults* faults = nullptr);
User decode_user(const nlohmann::json& document, FieldFaults* faults = nullptr);

} // namespace fg
