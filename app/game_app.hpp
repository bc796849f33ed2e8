// The whole game on one engine: the context, the lifecycle and every screen registered
// by name; also what the driver reads and rigs.
#pragma once
#include "app/game.hpp"
#include "app/lifecycle.hpp"
#include "machine/machine_state.hpp"
#include "platform/headless/driver_hooks.hpp"

namespace fg {

class GameApp final : public DriverHooks {
public:
    explicit GameApp(Engine& engine);
    // Runs the entry point's start order, then delivers the start event.
    void launch();
    Game& game() { return m_game; }

    nlohmann::json records() override;
    nlohmann::json machine() override;
    std::optional<std::string> rig_frames(const std::vector<int>& frames) override;
    std::optional<std::string> rig_wheel(int peak) override;
    std::optional<std::string> deliver_service(const std::string& name, const nlohmann::json& event) override;

private:
    void register_screens();

    Engine& m_engine;
    Game m_game;
    Lifecycle m_lifecycle;
    MachineRig m_rig;
};

} // namespace fg
