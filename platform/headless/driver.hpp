// The headless driver: one JSON command per line in, one JSON reply per line out, on the
// engine's virtual clock. The same commands serve the project's own scenario tests.
#pragma once
#include "platform/engine.hpp"
#include "platform/headless/driver_hooks.hpp"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>

namespace fg {

class Driver {
public:
    Driver(Engine& engine, DriverHooks& hooks) : m_engine(engine), m_hooks(hooks) {}

    // Runs commands until end of input, `quit`, or the app ends itself.
    void run(std::istream& in, std::ostream& out);
    // One command; never throws: failures answer {"ok": false, "error": ...} and change nothing.
    nlohmann::json execute(const nlohmann::json& command);
    bool finished() const { return m_finished; }

    nlohmann::json state();
    nlohmann::json objects();

private:
    nlohmann::json dispatch(const std::string& name, const nlohmann::json& command);
    nlohmann::json tap(const nlohmann::json& command);
    nlohmann::json touch(const nlohmann::json& command);
    nlohmann::json drag(const nlohmann::json& command);
    nlohmann::json type(const nlohmann::json& command);
    nlohmann::json screenshot(const nlohmann::json& command);
    // The touchable object with this id, or an error text.
    DisplayObject* target(const std::string& id, std::string& error);

    Engine& m_engine;
    DriverHooks& m_hooks;
    bool m_finished = false;
};

} // namespace fg
