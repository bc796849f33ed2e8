// The game context: the engine, the player state records and the boosts, handed by
// reference to every scene. A test makes as many games as it likes: the two mutable
// globals are the process's one keyboard focus (platform/widgets/text_field.cpp) and
// fileExists' default folder (app/stores/file_exists.cpp), neither of them a game's.
#pragma once
#include "app/boosts/boosts.hpp"
#include "app/credits/credit_runs.hpp"
#include "app/stores/stores.hpp"
#include "platform/engine.hpp"

#include <functional>
#include <string>
#include <vector>

namespace fg {

class Game {
public:
    explicit Game(Engine& engine);

    Engine& engine;
    Stores stores;
    // The viewable content area, landscape.
    double _W;
    double _H;
    Boosts boosts;
    // Count-ups and debits of credits still running.
    CreditRuns credits;
    // The reward the next completed video grants: "double", "lucky" or "coins".
    std::string adbonus;
    // The shop has asked for a video that has not ended yet: its completion pays once.
    bool video_awaited = false;
    // The links missing from the settings that have been logged, each once.
    std::set<std::string> missing_links;

    // Books at once every credit still being counted in or taken and every credit a pull
    // owes, and refreshes the displays; the caller saves.
    void settle_credits();

    // The refresh operations of the menu's and the machine's displays; each does nothing
    // while its screen does not exist.
    void updatemainmenu() const;
    void updatescores() const;
    void set_updatemainmenu(std::function<void()> refresh) { m_updatemainmenu = std::move(refresh); }
    void set_updatescores(std::function<void()> refresh) { m_updatescores = std::move(refresh); }

private:
    void tell_save_failure(const std::string& folder, const std::string& reason);
    void tell_damaged(const std::string& document, const std::string& kept_as);

    std::function<void()> m_updatemainmenu;
    std::function<void()> m_updatescores;
    // The documents moved aside since the player last closed the alert that names them.
    std::vector<std::string> m_damaged;
    int m_damaged_alert = 0;
};

} // namespace fg
