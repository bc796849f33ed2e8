/*
 * Ties one game to an engine and answers the driver's calls. The constructor builds the game and
 * its lifecycle, then sets the resource directory, registers the screens and starts watching for
 * the session's end, all before launch() can run. The rig methods check their argument, store it
 * in the m_rig passed to the machine screens, and return a message for bad input or nullopt on
 * success.
 */
#include "app/game_app.hpp"

#include "app/stores/file_exists.hpp"

#include "machine/luckyslots.hpp"
#include "online/accounts/session_end.hpp"
#include "screens/registry/screen_registry.hpp"

namespace fg {

GameApp::GameApp(Engine& engine) : m_engine(engine), m_game(engine), m_lifecycle(m_game)
{
    // The read-only resource directory is the same for every game of the process.
    set_resource_directory(engine.resource_dir());
    register_screens();
    watch_session_end(m_game);
}

void GameApp::register_screens()
{
    register_menu_screens(m_game);
    register_shop_screens(m_game);
    register_machine_screens(m_game, m_rig);
    register_online_screens(m_game);
}

void GameApp::launch()
{
    m_lifecycle.start();
    m_engine.deliver_system("start");
}

nlohmann::json GameApp::records() { return m_game.stores.records_json(); }

nlohmann::json GameApp::machine()
{
    auto& scenes = m_engine.scenes();
    // Gives null unless the machine's scene is both current and has a view; the cast below also
    // yields null for a scene of another type.
    if (scenes.current_scene_name() != "luckyslots" || !scenes.has_view("luckyslots"))
        return nullptr;
    auto* machine = dynamic_cast<LuckySlots*>(scenes.scene("luckyslots"));
    return machine ? machine->describe() : nlohmann::json(nullptr);
}

std::optional<std::string> GameApp::rig_frames(const std::vector<int>& frames)
{
    if (frames.size() != 9)
        return "bad argument: frames needs nine frames";
    // Filled locally and assigned at the end, so a bad ninth frame leaves the previous rig
    // untouched.
    reels::ResultCells cells;
    for (std::size_t i = 0; i < 9; ++i) {
        // Both ends are allowed: 12 and 41 pass, 11 and 42 are refused.
        if (frames[i] < 12 || frames[i] > 41)
            return "bad argument: frames are 12 to 41";
        cells[i].randomreel = frames[i];
    }
    m_rig.frames = cells;
    return std::nullopt;
}

std::optional<std::string> GameApp::rig_wheel(int peak)
{
    if (peak < 40 || peak > 70)
        return "bad argument: wheel is 40 to 70";
    m_rig.wheel_peak = peak;
    return std::nullopt;
}

std::optional<std::string> GameApp::deliver_service(const std::string& name, const nlohmann::json& event)
{
    return m_engine.services().deliver(name, event);
}

} // namespace fg
