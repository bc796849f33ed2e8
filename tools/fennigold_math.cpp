// fennigold-math: the reel engine's mathematics on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/math/arguments.hpp"
#include "tools/math/evaluate_command.hpp"
#include "tools/math/report_command.hpp"

namespace {

// Takes the first word as the command, hands the remaining words and the output streams to it, and
// turns the way it ends into the exit status. Requested help and results go to standard output,
// while errors go to standard error, so the output can be piped.
constexpr const char* usage =
    "usage: fennigold-math evaluate --frames F1,...,F9 --lines N --level L [--double] [--jackpot AMOUNT]\n"
    "       fennigold-math report [--json] [--jackpot AMOUNT] [--plot FILE]\n"
    "                             [--monte-carlo N [--seed S] [--threads T]]\n";

// Bad usage exits with 2, as command-line tools do, so scripts can tell it from a failed run.
constexpr int usage_exit = 2;

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "help") {
        (words.empty() ? std::cerr : std::cout) << usage;
        return words.empty() ? usage_exit : 0;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    try {
        if (words[0] == "evaluate") return fg::math::evaluate_command(rest, std::cout);
        if (words[0] == "report") return fg::math::report_command(rest, std::cout, std::cerr);
        // Thrown inside the try so that an unknown command ends like a bad flag, with one line on
        // standard error and status 2.
        throw fg::math::UsageError("unknown command '" + words[0] + "' (evaluate or report)");
    } catch (const fg::math::UsageError& error) {
        // This handler has to stand before the std::exception one, which would also match a
        // UsageError and return 1.
        std::cerr << "fennigold-math: " << error.what() << '\n';
        return usage_exit;
    } catch (const std::exception& error) {
        std::cerr << "fennigold-math: " << error.what() << '\n';
        return 1;
    }
}
