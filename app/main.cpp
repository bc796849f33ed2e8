// The game's executable: a window by default, or headless with the test driver.
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "platform/core/end_signals.hpp"
#include "platform/headless/driver.hpp"
#include "platform/sdl/window_loop.hpp"

#include <cstdlib>
#include <iostream>

namespace {

bool display_available()
{
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    // A variable that is set but empty counts as no display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    fg::LaunchOptions launch;
    try {
        // Bad options end with code 2 here, before an engine exists; a missing display or a later
        // exception ends with 1.
        launch = fg::parse_options(args, fg::executable_dir(argv[0]));
    } catch (const std::invalid_argument& e) {
        std::cerr << "fennigold: " << e.what() << '\n' << fg::usage();
        return 2;
    }
    if (launch.help || launch.version) {
        std::cout << (launch.help ? fg::usage() : fg::version());
        return 0;
    }
    if (!launch.engine.headless && !display_available()) {
        std::cerr << "fennigold: no display found (DISPLAY is not set); run it headless: "
                     "build/fennigold --headless --driver\n";
        return 1;
    }
    try {
        fg::Engine engine(launch.engine);
        // app and driver refer to the engine, so it is declared first and destroyed last.
        fg::GameApp app(engine);
        app.launch();
        fg::catch_end_signals();
        int code = 0;
        if (launch.driver) {
            fg::Driver driver(engine, app);
            driver.run(std::cin, std::cout);
            // A caught signal becomes an exit request to the engine; input that merely ends does
            // not.
            if (fg::end_signal_caught())
                engine.request_exit();
        } else if (launch.engine.headless) {
            // With neither window nor driver, the loop is advanced once by a fixed amount and the
            // program ends by itself.
            engine.loop().advance(1000);
        } else {
            code = fg::run_window(engine);
        }
        // The report goes to stderr, since stdout carries the driver's JSON answers.
        if (launch.stats)
            std::cerr << engine.screen().stats().report();
        return code;
    } catch (const std::exception& e) {
        std::cerr << "fennigold: " << e.what() << '\n';
        return 1;
    }
}
