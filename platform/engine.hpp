// The engine as one object: clock, event loop, random source, display, scenes, alerts,
// audio, key file and the outside services, with the system's lifecycle and key events.
// A game holds one; a test can make as many as it likes, each with its own directory.
#pragma once
#include "platform/audio/mixer_audio.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/event_loop.hpp"
#include "platform/core/key_file.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/core/random_source.hpp"
#include "platform/display/content_area.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/alerts.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/sdl/screen.hpp"
#include "platform/services/services.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fg {

struct EngineOptions {
    bool headless = false;
    int display_width = 1136;
    int display_height = 640;
    std::string documents_dir;
    std::string resource_dir;
    std::optional<std::int64_t> now;
    std::optional<std::uint64_t> seed;
    std::string platform_name = "Linux";
    nlohmann::json settings = nlohmann::json::object();
};

enum class KeyPhase { down, up };

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return m_options; }
    bool headless() const { return m_options.headless; }
    const std::string& platform_name() const { return m_options.platform_name; }
    const nlohmann::json& settings() const { return m_options.settings; }
    const std::string& documents_dir() const { return m_options.documents_dir; }
    const std::string& resource_dir() const { return m_options.resource_dir; }
    ContentArea content_area() const { return m_area; }

    Clock& clock() { return *m_clock; }
    // Only headless runs have a virtual clock; null otherwise.
    VirtualClock* virtual_clock() { return m_virtual_clock; }
    EventLoop& loop() { return m_loop; }
    OutwardLog& log() { return m_log; }
    RandomSource& random() { return m_random; }
    Stage& stage() { return m_stage; }
    Screen& screen() { return *m_screen; }
    TextMeasure& text_measure() { return m_screen->fonts(); }
    SceneManager& scenes() { return m_scenes; }
    Alerts& alerts() { return m_alerts; }
    Audio& audio() { return m_audio; }
    // The sound card opens once the window shows its first frame; headless never opens one.
    void open_audio_device() { m_audio.open_device(); }
    MixerAudio& mixer() { return m_audio; }
    KeyFile& key_file() { return m_key_file; }
    Services& services() { return m_services; }

    // Lifecycle events ("start", "open", "resume", "suspend", "exit") go to one handler.
    void set_system_handler(std::function<void(const std::string&)> handler) { m_system = std::move(handler); }
    void deliver_system(const std::string& event);
    // Key events go to the handlers, the last added first, until one answers that it
    // consumed the key.
    using KeyHandler = std::function<bool(const std::string&, KeyPhase)>;
    int add_key_handler(KeyHandler handler);
    void remove_key_handler(int handler);
    bool deliver_key(const std::string& name, KeyPhase phase);
    // The app asks to end: the exit event is delivered, `exit` logged, and the run ends.
    void request_exit();
    bool quit_requested() const { return m_quit; }

private:
    // What was wrong with the build settings, told once the log exists.
    std::vector<std::string> m_settings_problems;
    EngineOptions m_options;
    std::unique_ptr<Clock> m_clock;
    VirtualClock* m_virtual_clock = nullptr;
    OutwardLog m_log;
    EventLoop m_loop;
    SeededRandom m_random;
    ContentArea m_area;
    Stage m_stage;
    std::unique_ptr<Screen> m_screen;
    SceneManager m_scenes;
    Alerts m_alerts;
    MixerAudio m_audio;
    KeyFile m_key_file;
    Services m_services;
    std::function<void(const std::string&)> m_system;
    std::vector<std::pair<int, KeyHandler>> m_key_handlers;
    int m_next_key_handler = 1;
    bool m_quit = false;
};

} // namespace fg
