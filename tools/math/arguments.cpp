/*
 * Turns the words after a command into a map from flag to text, from which the caller fetches
 * entries and converts them to bounded numbers. The constructor checks which flags are known,
 * repeated or short of a value; the lookups read the finished map, and the parse functions see one
 * text at a time. Failures surface as UsageError with a message naming the flag.
 */
#include "tools/math/arguments.hpp"

#include <charconv>
#include <cmath>

namespace fg::math {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& switches) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string flag = words[i];
        std::optional<std::string> inline_value;
        // Splits at the first '=', so --lines=3 becomes --lines and 3, and --lines= gives a
        // present but empty value.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (m_values.count(flag)) throw UsageError(flag + " is given twice");
        if (switches.count(flag)) {
            if (inline_value) throw UsageError(flag + " takes no value");
            // The key alone records the switch; value() then returns an empty text, not nullopt.
            m_values[flag] = "";
        } else if (valued.count(flag)) {
            if (inline_value) {
                m_values[flag] = *inline_value;
            } else {
                if (i + 1 >= words.size()) throw UsageError(flag + " needs a value");
                // The next word is taken as it stands, leading dash included, so "--jackpot -5"
                // reaches the number parser. Advancing i keeps the loop from reading it as a flag.
                m_values[flag] = words[++i];
            }
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& flag) const {
    const auto it = m_values.find(flag);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

std::string Arguments::required(const std::string& flag) const {
    auto found = value(flag);
    if (!found) throw UsageError(flag + " is required");
    return *found;
}

std::int64_t parse_integer(std::string_view text, std::string_view flag, std::int64_t lo, std::int64_t hi) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string what = std::string(flag) + " '" + std::string(text) + "'";
    // from_chars stops at the first character it cannot use, so "12x" leaves end short of the
    // text's end.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        throw UsageError(what + " is not a whole number");
    // On overflow from_chars leaves number at 0, which may lie between lo and hi, so the error
    // code is tested too.
    if (error == std::errc::result_out_of_range || number < lo || number > hi)
        throw UsageError(what + " is out of range " + std::to_string(lo) + " to " + std::to_string(hi));
    return number;
}

double parse_real(std::string_view text, std::string_view flag, double lo, double hi) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string what = std::string(flag) + " '" + std::string(text) + "'";
    // from_chars accepts "nan" and "inf", and a NaN would slip through both range comparisons
    // below.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size() || !std::isfinite(number))
        throw UsageError(what + " is not a number");
    if (error == std::errc::result_out_of_range || number < lo || number > hi)
        throw UsageError(what + " is out of range");
    return number;
}

} // namespace fg::math
