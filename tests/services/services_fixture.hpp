// A desktop world for the service stand-ins: a virtual clock and its event loop, a
// stage, an outward log, a documents directory and text measured without fonts.
#pragma once
#include "platform/core/clock.hpp"
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text.hpp"
#include "platform/services/services.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fg::test {

// Every glyph half a font size wide.
class FixedMeasure final : public TextMeasure {
public:
    Point measure(const std::string& text, const FontSpec& font) override
    {
        return {0.5 * font.size * double(text.size()), 1.2 * font.size};
    }
};

class ServicesTest : public ::testing::Test {
protected:
    static constexpr double width = 569;
    static constexpr double height = 320;
    static constexpr std::int64_t start = 1'700'000'000;

    ServicesTest() { log.set_ms_source([this] { return static_cast<long long>(loop.now()); }); }

    Services& make(const nlohmann::json& settings = nlohmann::json::object())
    {
        services = make_desktop_services(stage, loop, measure, log, settings, dir.path(), width, height, false);
        return services;
    }

    // A listener that keeps what it hears.
    std::function<void(const nlohmann::json&)> hear()
    {
        return [this](const nlohmann::json& event) { heard.push_back(event); };
    }

    DisplayObject* find(const std::string& id) { return find_by_id(stage.root(), id); }

    // A finger's tap on the centre of the object: false when it is absent or covered.
    bool tap(const std::string& id)
    {
        DisplayObject* target = find(id);
        if (!target || !target->effectively_visible())
            return false;
        const Rect box = target->local_bounds();
        const Point centre = target->world_transform().apply({box.x + box.width / 2, box.y + box.height / 2});
        if (stage.touch_target(centre) != target)
            return false;
        stage.touch(TouchPhase::began, centre);
        stage.touch(TouchPhase::ended, centre);
        return true;
    }

    std::vector<nlohmann::json> logged(const std::string& kind) const
    {
        std::vector<nlohmann::json> events;
        for (const auto& event : log.pending())
            if (event.at("kind") == kind)
                events.push_back(event);
        return events;
    }

    TempDir dir;
    VirtualClock clock{start};
    EventLoop loop{clock};
    Stage stage;
    FixedMeasure measure;
    OutwardLog log;
    std::vector<nlohmann::json> heard;
    Services services; // last: goes before the world it draws into
};

} // namespace fg::test
