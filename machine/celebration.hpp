// The win celebrations: a turning sunburst, a spray of coins and a growing banner above
// the whole scene with the amount won counting up beneath it, ended 4100 ms after
// `endcelebration` is called. Over the level-up overlay the banner stands above the overlay.
#pragma once
#include "app/game.hpp"
#include "app/ui/outlined_text.hpp"
#include "machine/coin_emitter.hpp"

#include <functional>
#include <memory>

namespace fg {

enum class BannerKind { big_win = 1, super_win = 2, jackpot = 3 };

class Celebration {
public:
    // `set_controls` enables or disables the machine's controls.
    Celebration(Game& game, Group& layer, std::function<void(bool)> set_controls);
    ~Celebration();

    void startcelebration(BannerKind kind, std::int64_t amount);
    // Hides the banner and the sunburst and enables the controls 4100 ms later.
    void endcelebration();
    // Big or super win, one chance in two each.
    BannerKind random_banner();
    emitterLib& emitter() { return *m_emitter; }

private:
    void spray();
    void show_amount(Group& layer, std::int64_t amount);
    void remove_banner();
    void clear_timers();

    Game& m_game;
    Group& m_layer;
    std::function<void(bool)> m_set_controls;
    std::unique_ptr<emitterLib> m_emitter;
    std::shared_ptr<Image> m_sunburst;
    std::shared_ptr<Group> m_coins;
    std::shared_ptr<Image> m_banner;
    OutlinedText m_amount;
    TimerHandle m_spraystyletimer;
    std::vector<TimerHandle> m_bursts;
    TimerHandle m_end;
};

} // namespace fg
