// The two timed boosts, double payouts and lucky odds: each a stored finish time, an
// indicator at the top of the screen above every scene and overlay, and a countdown that
// ticks every second and clears the boost when it runs out.
#pragma once
#include "app/stores/stores.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"

#include <array>
#include <memory>

namespace fg {

enum class BoostKind { double_payouts, lucky_odds };

class Boosts {
public:
    Boosts(Engine& engine, Stores& stores, double W, double H);

    // Start-up: build the indicators, create the countdowns, show the active boosts.
    void build();
    // Start or extend a boost by `seconds`.
    void grantBoost(BoostKind kind, std::int64_t seconds);
    // Side by side when both are active, otherwise both in the centre.
    void apply_placement();
    bool active(BoostKind kind) const { return remaining(kind) > 0; }

private:
    struct Indicator {
        std::shared_ptr<Group> group;
        std::shared_ptr<Image> frame;
        std::shared_ptr<Image> icon;
        std::shared_ptr<Text> text;
        TimerHandle timer;
    };
    Indicator& indicator(BoostKind kind) { return m_indicators[static_cast<std::size_t>(kind)]; }
    std::int64_t remaining(BoostKind kind) const;
    std::int64_t& finish_time(BoostKind kind);
    void set_remaining(BoostKind kind, std::int64_t seconds);
    void save(BoostKind kind);
    void load(BoostKind kind);
    void build_indicator(BoostKind kind);
    void place(BoostKind kind, double centre);
    void set_shown(BoostKind kind, bool shown);
    void tick(BoostKind kind);

    Engine& m_engine;
    Stores& m_stores;
    double m_W, m_H;
    std::array<Indicator, 2> m_indicators;
};

} // namespace fg
