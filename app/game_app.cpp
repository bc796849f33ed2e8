#include "app/game_app.hpp"

#include "screens/registry/screen_registry.hpp"

namespace fg {

GameApp::GameApp(Engine& engine) : m_engine(engine), m_game(engine), m_lifecycle(m_game) { register_screens(); }

void GameApp::register_screens()
{
    register_menu_screens(m_game);
    register_shop_screens(m_game);
    register_machine_screens(m_game);
}

void GameApp::launch()
{
    m_lifecycle.start();
    m_engine.deliver_system("start");
}

nlohmann::json GameApp::records() { return m_game.stores.records_json(); }

nlohmann::json GameApp::machine() { return nullptr; }

std::optional<std::string> GameApp::rig_frames(const std::vector<int>& frames)
{
    if (frames.size() != 9)
        return "bad argument: frames needs nine frames";
    for (int f : frames)
        if (f < 12 || f > 41)
            return "bad argument: frames are 12 to 41";
    return "the machine is not built yet";
}

std::optional<std::string> GameApp::rig_wheel(int peak)
{
    if (peak < 40 || peak > 70)
        return "bad argument: wheel is 40 to 70";
    return "the machine is not built yet";
}

std::optional<std::string> GameApp::deliver_service(const std::string& name, const nlohmann::json& event)
{
    return m_engine.services().deliver(name, event);
}

} // namespace fg
