#include "app/lifecycle.hpp"

#include <cmath>

namespace fg {

void Lifecycle::start()
{
    Stores& s = m_game.stores;
    s.progressivetimer.reset();
    s.playerscores = {};
    s.gamesettings = {};
    s.load_playerscores();
    s.load_gamesettings();
    s.load_user();
    m_game.engine.scenes().goto_scene("mainmenu");
    m_game.boosts.build();
    m_game.engine.set_system_handler([this](const std::string& event) { handle(event); });
    m_game.engine.set_key_handler([this](const std::string& name, KeyPhase phase) { return handle_key(name, phase); });
}

void Lifecycle::handle(const std::string& event)
{
    if (event == "start" || event == "open")
        reload(false);
    else if (event == "resume")
        reload(true);
    else if (event == "suspend")
        suspend();
    else if (event == "exit")
        exit();
}

void Lifecycle::reload(bool resuming)
{
    Stores& s = m_game.stores;
    s.load_playerscores();
    s.load_upgradetime();
    s.load_luckytime();
    m_game.boosts.apply_placement();
    s.load_gamesettings();
    s.load_timeremaining();
    s.applyOfflineGrowth();
    s.load_user();
    (void)resuming;
}

void Lifecycle::suspend()
{
    upload_progress();
    Stores& s = m_game.stores;
    s.save_timeremaining();
    s.save_playerscores();
    s.save_upgradetime();
    s.save_luckytime();
    s.stampExitTime();
}

void Lifecycle::exit()
{
    Stores& s = m_game.stores;
    s.save_playerscores();
    s.stampExitTime();
    s.save_upgradetime();
    s.save_luckytime();
    s.save_timeremaining();
}

void Lifecycle::upload_progress() {}

bool Lifecycle::handle_key(const std::string& name, KeyPhase phase)
{
    if (name != "back")
        return false;
    if (phase == KeyPhase::up)
        m_exit_dialog = m_game.engine.alerts().show({"Exit", "Are you sure you want to exit?", {"No", "Yes"}},
                                                    [this](int button) {
                                                        if (button == 2)
                                                            m_game.engine.request_exit();
                                                    });
    return true;
}

} // namespace fg
