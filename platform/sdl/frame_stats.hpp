// What the frames of a run cost: how many were drawn and how many skipped because nothing
// changed, when the first was drawn, the time of each frame step and the game thread's processor time in it, and the
// process's processor time (all threads) since the display opened, printed by --stats at exit.
#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace fg {

class FrameStats {
public:
    FrameStats();
    void count(bool drawn);
    // One step of the loop: events, game time, drawing and presenting (not the sleep after).
    void step(double wall_ms, double thread_cpu_ms);
    long long drawn() const { return m_drawn; }
    long long skipped() const { return m_skipped; }
    std::string report() const;

private:
    long long m_drawn = 0;
    long long m_skipped = 0;
    double m_first_frame_ms = -1;
    std::vector<double> m_wall_ms, m_cpu_ms;
    std::chrono::steady_clock::time_point m_start;
    std::pair<double, double> m_cpu_at_start; // user and system seconds
};

// Processor time of the calling thread, in milliseconds.
double thread_cpu_ms();

} // namespace fg
