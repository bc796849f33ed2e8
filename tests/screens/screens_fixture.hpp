// Shared pieces of the menu screens' scenario tests: the way into the machine and back, a
// stand-in for overlays not in this build, documents written before a launch, and the
// outward events of one kind.
#pragma once
#include "platform/widgets/button.hpp"
#include "tests/support/harness.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace fg::testing {

inline constexpr std::int64_t start_time = 1'700'000'000;

// Any overlay the menu may open, as a plain panel with a close button.
class StandInOverlay final : public Scene {
public:
    explicit StandInOverlay(Game& game) : m_game(game) {}
    void create(Group& view) override
    {
        Button::Look look;
        look.label = "Close";
        auto close = view.insert(std::make_shared<Button>(m_game.engine.text_measure(), 60, 30, look));
        close->id = "close";
        close->x = 284;
        close->y = 160;
        Game& game = m_game;
        close->on_release = [&game] { game.engine.scenes().hide_overlay(); };
    }

private:
    Game& m_game;
};

// Into the machine by the menu's "Play", and back by the machine's back button, past
// the interstitial that leaving the machine brings up.
inline void enter_machine(Harness& h)
{
    h.tap("play");
    h.advance(100);
}

inline void back_to_menu(Harness& h)
{
    h.tap("back");
    h.advance(100);
    if (h.state()["objects"].contains("interstitialclose"))
        h.tap("interstitialclose");
}

inline void register_stand_in_overlay(Harness& h, const std::string& name)
{
    Game& game = h.game();
    game.engine.scenes().register_scene(name, [&game] { return std::make_unique<StandInOverlay>(game); });
}

inline void write_document(const std::filesystem::path& dir, const std::string& name, const nlohmann::json& value)
{
    std::ofstream(dir / name) << value.dump();
}

inline nlohmann::json read_document(const std::filesystem::path& dir, const std::string& name)
{
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
}

// A bonus that is ready at launch.
inline void write_ready_bonus(const std::filesystem::path& dir, std::int64_t now = start_time)
{
    write_document(dir, "timeremaining.json", {{"collecttime", now - 1}});
}

inline nlohmann::json events_of(const nlohmann::json& events, const std::string& kind)
{
    nlohmann::json found = nlohmann::json::array();
    for (const auto& e : events)
        if (e["kind"] == kind)
            found.push_back(e);
    return found;
}

} // namespace fg::testing
