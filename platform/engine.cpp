#include "platform/engine.hpp"

#include <SDL.h>

#include "platform/core/build_settings.hpp"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fg {

namespace {

std::unique_ptr<Clock> make_clock(const EngineOptions& options)
{
    if (options.headless)
        return std::make_unique<VirtualClock>(options.now.value_or(SystemClock{}.now()));
    return std::make_unique<SystemClock>();
}

std::uint64_t seed_for(const EngineOptions& options, const Clock& clock)
{
    return options.seed.value_or(static_cast<std::uint64_t>(clock.now()));
}

// When SDL cannot reach the display it falls back to a driver without a screen, and a
// game asked for a window would run where nobody sees it; unless that driver was asked for
// (SDL_VIDEODRIVER), it is an error.
void check_display()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (asked || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)))
        return;
    const char* display = SDL_getenv("DISPLAY");
    throw std::runtime_error(std::string("cannot open the display ") + (display ? display : "") + ": " +
                             (driver ? "SDL could only draw offscreen" : SDL_GetError()));
}

// Headless, SDL only holds surfaces in memory, which need none of its subsystems: video,
// even its dummy driver, would open the system bus and the device monitor at every start.
void init_sdl(bool headless)
{
    if (headless) {
        // Should anything start video all the same, it gets no screen; and SDL would turn
        // SIGTERM into a quit event that nobody reads while a command runs: headless, a
        // SIGTERM ends the process at once, as for any command-line tool.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
#ifndef __EMSCRIPTEN__
    check_display();
#endif
}

EngineOptions with_checked_settings(EngineOptions options, std::vector<std::string>& problems)
{
    options.settings = checked_build_settings(std::move(options.settings), problems);
    return options;
}

} // namespace

Engine::Engine(EngineOptions options)
    : m_options(with_checked_settings(std::move(options), m_settings_problems)), m_clock(make_clock(m_options)),
      m_virtual_clock(dynamic_cast<VirtualClock*>(m_clock.get())), m_loop(*m_clock),
      m_random(seed_for(m_options, *m_clock)),
      m_area(content_area_for(m_options.display_width, m_options.display_height)),
      m_screen((init_sdl(m_options.headless),
                std::make_unique<Screen>(m_options.headless, m_options.display_width, m_options.display_height,
                                         m_area, m_options.resource_dir, m_log))),
      m_scenes(m_stage, m_loop, m_area.width, m_area.height),
      m_alerts(m_stage, m_screen->fonts(), m_area.width, m_area.height),
      m_audio(m_options.resource_dir, m_log, m_options.headless),
      m_key_file((std::filesystem::path(m_options.documents_dir) / "keyfile.json").string()),
      m_services(make_desktop_services(m_stage, m_loop, m_screen->fonts(), m_log, m_options.settings,
                                       m_options.documents_dir, m_area.width, m_area.height, !m_options.headless))
{
    m_log.set_ms_source([this] { return static_cast<long long>(m_loop.now()); });
    m_loop.faults().set_report([this](const std::string& line) { m_log.console(line); });
    m_stage.faults = &m_loop.faults();
    for (const std::string& problem : m_settings_problems)
        m_log.console(problem);
    // The documents are the player's own: a new folder is private to its owner.
    std::error_code ignored;
    if (std::filesystem::create_directories(m_options.documents_dir, ignored))
        std::filesystem::permissions(m_options.documents_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
}

Engine::~Engine()
{
    m_services = {};
    // Scenes and their timers go before the display they point into.
    m_loop.timers().cancel_all();
    m_loop.transitions().cancel_all();
    m_loop.frame_callbacks().clear();
}

void Engine::deliver_system(const std::string& event)
{
    if (m_system)
        m_loop.faults().guard("system event", [&] { m_system(event); });
}

int Engine::add_key_handler(KeyHandler handler)
{
    m_key_handlers.emplace_back(m_next_key_handler, std::move(handler));
    return m_next_key_handler++;
}

void Engine::remove_key_handler(int handler)
{
    std::erase_if(m_key_handlers, [handler](const auto& entry) { return entry.first == handler; });
}

bool Engine::deliver_key(const std::string& name, KeyPhase phase)
{
    const auto handlers = m_key_handlers; // a handler may add or remove handlers
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        bool consumed = false;
        m_loop.faults().guard("key", [&] { consumed = it->second(name, phase); });
        if (consumed)
            return true;
    }
    return false;
}

void Engine::request_exit()
{
    if (m_quit)
        return;
    deliver_system("exit");
    m_log.record("exit");
    m_quit = true;
}

} // namespace fg
