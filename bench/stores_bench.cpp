// How long one save of "playerscores.json" takes: temporary file, fsync, rename and the
// directory's fsync. Each repetition times a single save over an existing document, so
// the median and the 99th percentile describe the saves a player actually waits for.
// The documents go under TMPDIR (or /tmp); point it at the disk you care about.
#include "app/stores/stores.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/outward_log.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double percentile_99(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

std::filesystem::path make_documents_directory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fg-stores-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_save_playerscores(benchmark::State& state)
{
    const std::filesystem::path directory = make_documents_directory();
    if (directory.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    fg::VirtualClock clock{1'700'000'000};
    fg::OutwardLog log;
    fg::Stores stores(directory, clock, log);
    stores.playerscores = {200123.45, 987654, 0.42, 17, 123.75, 0};
    stores.save_playerscores();

    for (auto _ : state) {
        stores.playerscores.totalcredits += 1;
        stores.save_playerscores();
    }

    const bool all_saved = log.pending().size() == static_cast<std::size_t>(state.iterations()) + 1;
    std::filesystem::remove_all(directory);
    if (!all_saved)
        state.SkipWithError("a save failed");
}

BENCHMARK(BM_save_playerscores)
    ->Iterations(1)
    ->Repetitions(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("p99", percentile_99)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
