// The game's answer to the system: the start order at launch, the reload on start, open
// and resume, the saves on suspend and exit, and the back key's exit question.
#pragma once
#include "app/game.hpp"

namespace fg {

class Lifecycle {
public:
    explicit Lifecycle(Game& game) : m_game(game) {}
    // The entry point's start order; the start event follows it.
    void start();
    void handle(const std::string& event);
    bool handle_key(const std::string& name, KeyPhase phase);

private:
    void reload(bool resuming);
    void suspend();
    void exit();
    void start_notifications();
    void on_notification(const nlohmann::json& event);
    void clear_badge();

    Game& m_game;
    std::optional<std::string> m_device_token;
    int m_exit_dialog = 0;
};

} // namespace fg
