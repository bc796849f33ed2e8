/*
 * Collects frame counts and step times while the program runs and turns them into a text report.
 * The constructor notes the clock and the process's processor time, and `report` subtracts these
 * from fresh readings. Reporting changes nothing, so it can be done at any point.
 */
#include "platform/sdl/frame_stats.hpp"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace fg {

namespace {

// Set as the program loads, before main: the start that the first frame is timed from.
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

// Takes the samples by value because it sorts them. The rank is rounded to the nearest: for 100
// samples and p = 0.99, 98.51 is cut to index 98, the second largest.
double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(p * double(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// User and system seconds of the whole process so far.
std::pair<double, double> process_cpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

} // namespace

double thread_cpu_ms()
{
    // This clock covers the calling thread alone, so both readings of an interval must be taken on
    // the same thread.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

FrameStats::FrameStats() : m_start(std::chrono::steady_clock::now()), m_cpu_at_start(process_cpu()) {}

void FrameStats::count(bool drawn)
{
    ++(drawn ? m_drawn : m_skipped);
    // The time is negative until a frame is drawn, so later frames leave it alone.
    if (drawn && m_first_frame_ms < 0)
        m_first_frame_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - program_start).count();
}

void FrameStats::step(double wall_ms, double cpu_ms)
{
    // Both lists grow by one entry a step for the whole run.
    m_wall_ms.push_back(wall_ms);
    m_cpu_ms.push_back(cpu_ms);
}

std::string FrameStats::report() const
{
    const auto [user_now, system_now] = process_cpu();
    const double user = user_now - m_cpu_at_start.first, system = system_now - m_cpu_at_start.second;
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    // Threads add up, so the share can pass 100 %: 3 s of processor time over 2 s is 150 %.
    const double cpu = user + system;
    char text[512];
    std::snprintf(text, sizeof text,
                  "stats: frames drawn %lld, frames skipped %lld; the first drawn %.0f ms after the start\n"
                  "stats: frame time median %.2f ms, p99 %.2f ms; game thread CPU per frame median %.2f ms, p99 %.2f ms\n"
                  "stats: CPU time %.2f s (user %.2f s, system %.2f s, all threads) over %.2f s: %.1f %% of a core\n",
                  m_drawn, m_skipped, m_first_frame_ms, percentile(m_wall_ms, 0.5), percentile(m_wall_ms, 0.99),
                  percentile(m_cpu_ms, 0.5), percentile(m_cpu_ms, 0.99), cpu, user, system, run, run > 0 ? 100 * cpu / run : 0.0);
    return text;
}

} // namespace fg
