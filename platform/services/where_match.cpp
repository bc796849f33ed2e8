/*
 * Checks and evaluates backend queries against JSON objects held in memory. where_error vets the
 * shape of a query, and where_matches then applies it field by field, passing each constraint to
 * holds, which uses order for the four comparisons. A query must pass where_error first, because
 * holds trusts its operators and operand types.
 */
#include "platform/services/where_match.hpp"

#include <algorithm>

namespace fg {

namespace {

bool is_constraint(const nlohmann::json& value)
{
    // Looking at the first key is enough to choose: keys are kept sorted and "$" comes before
    // letters, digits and "_". An empty object is a plain value to be equalled.
    return value.is_object() && !value.empty() && value.begin().key().starts_with("$");
}

bool is_order(const std::string& op) { return op == "$gt" || op == "$gte" || op == "$lt" || op == "$lte"; }

// Numbers compare with numbers and texts with texts; any other pair never matches.
std::optional<int> order(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Texts compare byte by byte, so "10" comes before "9" and "Z" before "a".
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>()) < 0
                   ? -1
                   : (a == b ? 0 : 1);
    return std::nullopt;
}

bool holds(const std::string& op, const nlohmann::json& operand, const nlohmann::json* value)
{
    // A stored null counts as existing, since only an absent field arrives here as a null pointer.
    if (op == "$exists")
        return operand.get<bool>() == (value != nullptr);
    // An absent field differs from every operand, so it satisfies "$ne", and likewise "$nin"
    // below.
    if (op == "$ne")
        return !value || *value != operand;
    if (op == "$in" || op == "$nin") {
        const bool found = value && std::find(operand.begin(), operand.end(), *value) != operand.end();
        return op == "$in" ? found : !found;
    }
    // An absent field fails all four comparisons, "$lt" and "$lte" included.
    if (!value)
        return false;
    const auto compared = order(*value, operand);
    if (!compared)
        return false;
    if (op == "$gt")
        return *compared > 0;
    if (op == "$gte")
        return *compared >= 0;
    if (op == "$lt")
        return *compared < 0;
    return *compared <= 0; // "$lte"
}

} // namespace

std::optional<std::string> where_error(const nlohmann::json& where)
{
    if (!where.is_object())
        return "where must be an object";
    for (const auto& [field, condition] : where.items()) {
        if (!is_constraint(condition))
            continue;
        // Mixing is refused here: {"$gt": 1, "x": 2} counts as a constraint by its first key, then
        // "x" is reported as a bad one.
        for (const auto& [op, operand] : condition.items()) {
            if (op == "$exists" && !operand.is_boolean())
                return "$exists takes true or false";
            else if ((op == "$in" || op == "$nin") && !operand.is_array())
                return op + " takes an array";
            else if (!is_order(op) && op != "$ne" && op != "$exists" && op != "$in" && op != "$nin")
                return "bad constraint " + op + " on " + field;
        }
    }
    return std::nullopt;
}

bool where_matches(const nlohmann::json& object, const nlohmann::json& where)
{
    // An empty where matches every object. With {"score": {"$gte": 10, "$lt": 20}}, a score of 15
    // passes both constraints, while 20 passes the first and fails the second.
    for (const auto& [field, condition] : where.items()) {
        const auto found = object.find(field);
        const nlohmann::json* value = found != object.end() ? &*found : nullptr;
        if (!is_constraint(condition)) {
            // A condition of null needs a stored null; an absent field doesn't match it.
            if (!value || *value != condition)
                return false;
            continue;
        }
        for (const auto& [op, operand] : condition.items())
            if (!holds(op, operand, value))
                return false;
    }
    return true;
}

} // namespace fg
