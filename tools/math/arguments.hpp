// Reading the command line of fennigold-math: flags with or without a value, numbers in range.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fg::math {

// A command line the tool cannot act on; the message is one line for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Arguments {
public:
    // valued: flags followed by a value; switches: flags that stand alone. Anything else throws.
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
              const std::set<std::string>& switches);

    bool has(const std::string& flag) const { return m_values.count(flag) != 0; }
    std::optional<std::string> value(const std::string& flag) const;
    std::string required(const std::string& flag) const;

private:
    std::map<std::string, std::string> m_values;
};

// Whole numbers and reals that must fill the word and lie in range; flag names the message.
std::int64_t parse_integer(std::string_view text, std::string_view flag, std::int64_t lo, std::int64_t hi);
double parse_real(std::string_view text, std::string_view flag, double lo, double hi);

} // namespace fg::math
