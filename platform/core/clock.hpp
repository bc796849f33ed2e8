// The game's clock: whole-second wall clock, UTC hour and game milliseconds.
// Nothing else in the game reads the system time. Game time moves only when the event
// loop advances it, so timers fire at their exact due times in both modes.
#pragma once
#include <cstdint>

namespace fg {

class Clock {
public:
    virtual ~Clock() = default;
    // Whole seconds since the Unix epoch.
    virtual std::int64_t now() const = 0;
    // The hour of the UTC calendar day, 0 to 23.
    int utc_hour() const;
    // Milliseconds of game time since the start of the run.
    std::int64_t ms() const { return m_game_ms; }
    // Called by the event loop only.
    virtual void advance(std::int64_t ms) { m_game_ms += ms; }

private:
    std::int64_t m_game_ms = 0;
};

// Headless: the wall clock follows game time, and jump() moves it alone (a suspended app).
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t start_epoch_seconds) : m_wall_ms(start_epoch_seconds * 1000) {}
    std::int64_t now() const override;
    void advance(std::int64_t ms) override;
    void jump(std::int64_t seconds) { m_wall_ms += seconds * 1000; }

private:
    std::int64_t m_wall_ms;
};

// Windowed: the wall clock is the system's.
class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
};

} // namespace fg
