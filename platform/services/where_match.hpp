// The `where` of a backend query, matched against stored objects as the service does:
// a field equal to a value, or a field under constraints ("$gt", "$gte", "$lt", "$lte",
// "$ne", "$in", "$nin", "$exists"), all of which must hold.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fg {

// Why the service would reject `where`, or nothing when it is sound.
std::optional<std::string> where_error(const nlohmann::json& where);
// Whether `object` matches a sound `where`.
bool where_matches(const nlohmann::json& object, const nlohmann::json& where);

} // namespace fg
