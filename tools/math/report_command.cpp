/*
 * Parses every option before doing any work, so a usage error costs no computation. The exact
 * report comes first because both the plot and the comparison with the simulation read it; the
 * plot is written next, and the simulation runs only if asked for. The results go to the output
 * stream at the end, either as JSON or as text.
 */
#include "tools/math/report_command.hpp"

#include <chrono>
#include <fstream>
#include <limits>
#include <optional>

#include "machine/reels/line.hpp"
#include "tools/math/arguments.hpp"
#include "tools/math/monte_carlo.hpp"
#include "tools/math/plot_svg.hpp"
#include "tools/math/report_json.hpp"
#include "tools/math/report_text.hpp"

namespace fg::math {

int report_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Arguments args(words, {"--monte-carlo", "--plot", "--jackpot", "--seed", "--threads"}, {"--json"});
    const double jackpot = parse_real(args.value("--jackpot").value_or("200000"), "--jackpot", 0, reels::largest_jackpot);
    std::optional<SimulationSettings> simulation_settings;
    if (auto spins = args.value("--monte-carlo")) {
        SimulationSettings settings;
        settings.spins = static_cast<std::uint64_t>(parse_integer(*spins, "--monte-carlo", 1, 1'000'000'000'000));
        settings.seed = static_cast<std::uint64_t>(
            parse_integer(args.value("--seed").value_or("1"), "--seed", 0, std::numeric_limits<std::int64_t>::max()));
        settings.threads = static_cast<int>(parse_integer(args.value("--threads").value_or("0"), "--threads", 0, 4096));
        // The simulation must use the report's jackpot, or the comparison would set figures for
        // two different games side by side.
        settings.jackpot = jackpot;
        simulation_settings = settings;
    } else if (args.has("--seed") || args.has("--threads")) {
        throw UsageError("--seed and --threads need --monte-carlo");
    }

    const auto started = std::chrono::steady_clock::now();
    const ExactReport report = exact_report(jackpot);
    const double exact_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (auto file = args.value("--plot")) {
        std::ofstream svg(*file);
        svg << rtp_plot_svg(report);
        // Flushing forces the buffered text out, so this one test catches a failed open as well as
        // a failed write. It comes before the simulation, so a bad path ends the command without a
        // long run.
        if (!svg.flush()) {
            err << "fennigold-math: cannot write the plot to '" << *file << "'\n";
            return 1;
        }
    }

    std::optional<Simulation> simulation;
    std::vector<Check> checks;
    if (simulation_settings) {
        simulation = simulate(*simulation_settings);
        checks = compare(report, *simulation);
    }

    if (args.has("--json")) {
        nlohmann::json json = report_json(report, exact_seconds);
        // A simulation exists only when the settings do, so the seed can be read through them
        // here.
        if (simulation) json["monte_carlo"] = simulation_json(*simulation, simulation_settings->seed, checks);
        out << json.dump(2) << '\n';
    } else {
        write_report_text(out, report, exact_seconds);
        if (simulation) write_checks_text(out, *simulation, simulation_settings->seed, checks);
    }
    return 0;
}

} // namespace fg::math
