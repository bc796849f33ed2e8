/*
 * Turns the jackpot amount into digits from the cents upwards, then places those digits in
 * thirteen fixed texts for the display.
 */
#include "machine/jackpot_digits.hpp"

#include <cmath>
#include <cstdio>

namespace fg {

std::vector<int> getdigits(double amount)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::max(0.0, amount));
    std::vector<int> digits;
    // Walks the text backwards and skips the point, so 12.34 gives 4, 3, 2, 1.
    for (const char* p = text + std::char_traits<char>::length(text); p-- != text;)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p - '0');
    return digits;
}

std::array<std::string, 13> jackpot_positions(double amount)
{
    const std::vector<int> d = getdigits(amount);
    // Entry k of the digits, counting from 1; blank when the amount has none there.
    auto digit = [&d](std::size_t k) { return k <= d.size() ? std::string(1, char('0' + d[k - 1])) : std::string(); };
    std::array<std::string, 13> p;
    // 1234567.89 has nine digits, so this stays "$ " and the whole reads $ 1,234,567.89.
    p[0] = d.size() >= 10 ? digit(10) : "$ ";
    p[1] = digit(9);
    p[2] = d.size() >= 9 ? "," : "";
    p[3] = digit(8);
    p[4] = digit(7);
    p[5] = digit(6);
    p[6] = ",";
    p[7] = digit(5);
    p[8] = digit(4);
    p[9] = digit(3);
    p[10] = ".";
    p[11] = digit(2);
    p[12] = digit(1);
    return p;
}

} // namespace fg
