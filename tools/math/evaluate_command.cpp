/*
 * Scores one given grid: the flags become nine cells and a way of playing, reels::evaluatespin
 * judges them, and the result is printed as a single line of JSON. Parsing is finished before the
 * evaluation, so a bad flag throws with nothing written.
 */
#include "tools/math/evaluate_command.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "machine/reels/spin.hpp"
#include "tools/math/arguments.hpp"

namespace fg::math {
namespace {

reels::ResultCells parse_frames(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "4,,7" yields three parts with an empty middle one, which counts
    // towards the nine and is then refused by parse_integer.
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    if (parts.size() != reels::cell_count)
        throw UsageError("--frames needs exactly 9 frames separated by commas, got " + std::to_string(parts.size()));
    reels::ResultCells cells;
    // The size check above keeps i within cells. Messages number the cells from 1.
    for (std::size_t i = 0; i < parts.size(); ++i)
        cells[i].randomreel = static_cast<int>(
            parse_integer(parts[i], "--frames cell " + std::to_string(i + 1), reels::first_reel_frame, reels::last_reel_frame));
    return cells;
}

} // namespace

int evaluate_command(const std::vector<std::string>& words, std::ostream& out) {
    const Arguments args(words, {"--frames", "--lines", "--level", "--jackpot"}, {"--double"});
    const reels::ResultCells cells = parse_frames(args.required("--frames"));
    reels::PlayState play;
    play.linesplayed = static_cast<int>(parse_integer(args.required("--lines"), "--lines", 1, reels::payline_count));
    // The upper limit is the largest int, so the cast cannot lose digits.
    play.level = static_cast<int>(parse_integer(args.required("--level"), "--level", 1, std::numeric_limits<int>::max()));
    play.doublepayouts = args.has("--double");
    // The default is a text so that it passes through the same parser and limits as a given
    // amount.
    play.progressive = parse_real(args.value("--jackpot").value_or("200000"), "--jackpot", 0, reels::largest_jackpot);

    const reels::SpinResult result = reels::evaluatespin(cells, play);
    const nlohmann::json json = {
        {"linewins", result.linewins},
        {"bonusmarks", result.bonusmarks},
        {"totalwin", result.totalwin},
        {"outcome", reels::outcome_name(result.outcome)},
        {"jackpot", result.jackpot},
    };
    out << json.dump() << '\n';
    return 0;
}

} // namespace fg::math
