/*
 * Plays a game from a stream of JSON commands, one to a line, and answers each with one line of
 * JSON. A line is parsed in run, execute turns exceptions into failure replies, and dispatch picks
 * the action by name. Commands aimed at an object by id first pass through target, which refuses
 * what a touch could not reach. The shared m_finished flag ends the loop once the reply at hand is
 * written.
 */
#include "platform/headless/driver.hpp"

#include "platform/core/end_signals.hpp"
#include "platform/core/json_depth.hpp"
#include "platform/core/utf8.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "platform/widgets/text_field.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace fg {

namespace {

using nlohmann::json;

json failure(const std::string& error) { return {{"ok", false}, {"error", error}}; }
// The fields come by value and "ok" is written last, so it holds true whatever the caller passed.
json success(json fields = json::object())
{
    fields["ok"] = true;
    return fields;
}

// The longest run one `advance` may ask for, and the longest jump of `sleep`: a day of
// frames, a century of wall clock. Longer ones are a series of commands.
constexpr std::int64_t longest_advance_ms = 86'400'000;
// The LL makes the product 64-bit: it comes to 3,162,240,000, more than a 32-bit int holds.
constexpr std::int64_t longest_sleep_s = 100LL * 366 * 24 * 3600;
// Drags beyond this many content units are no gesture a finger makes.
constexpr double longest_drag = 1e6;

// Runs game time forward by `ms` in slices of a second, so that an end signal (SIGTERM and
// the like) ends a long run where it has got to, as it ends the game between commands. Run
// whole, the slices make the very game one run would.
void advance_unless_ended(EventLoop& loop, std::int64_t ms)
{
    constexpr std::int64_t slice_ms = 1000;
    const std::int64_t target = loop.now() + ms;
    // The body runs at least once, so 0 ms still calls run_until with the present time. A run of
    // 2500 ms goes to 1000, 2000 and 2500 past the start. After an end signal the caller learns
    // from loop.now() how far it got.
    do
        loop.run_until(std::min(target, loop.now() + slice_ms));
    while (loop.now() < target && !end_signal_caught());
}

// Being noreturn, it lets whole_in and argument end on this call without a return value.
[[noreturn]] void bad_argument(const char* name) { throw std::invalid_argument(std::string("bad argument: ") + name); }

// A JSON number that is a whole number within [low, high]; 2.0 counts, 2.5 and 1e19 do not.
std::int64_t whole_in(const json& value, std::int64_t low, std::int64_t high, const char* name)
{
    // This branch must come first, because is_number_integer is true for unsigned values too. The
    // comparison is made unsigned, so a number above the signed 64-bit range is refused before the
    // cast could turn it negative.
    if (value.is_number_unsigned()) {
        if (high < 0 || value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
            bad_argument(name);
        const auto n = static_cast<std::int64_t>(value.get<std::uint64_t>());
        if (n < low)
            bad_argument(name);
        return n;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < low || n > high)
            bad_argument(name);
        return n;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && d >= double(low) && d <= double(high))
            return static_cast<std::int64_t>(d);
    }
    bad_argument(name);
}

// The reference points into `command` and is good only as long as that object lives. An absent
// field gets its own message, apart from one with a bad value.
const json& field(const json& command, const char* name)
{
    auto it = command.find(name);
    if (it == command.end())
        throw std::invalid_argument(std::string("missing argument: ") + name);
    return *it;
}

// A bad argument is reported by name, so the reply says what to mend. Numbers are taken
// only when they fit their type exactly.
template <class T> T argument(const json& command, const char* name)
{
    const json& value = field(command, name);
    // bool is an integral type in C++, so it is kept out here and left to the last branch, where
    // the library's own conversion checks it.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return static_cast<T>(whole_in(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), name));
    } else if constexpr (std::is_floating_point_v<T>) {
        // The type is tested first, as get<double> on a text would throw a json exception, which
        // execute would report without the argument's name.
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            bad_argument(name);
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        if (!value.is_array())
            bad_argument(name);
        std::vector<int> numbers;
        // One item that is no whole number in int range refuses the whole list. An empty list
        // passes here, so judging it is left to the user of the numbers.
        for (const auto& item : value)
            numbers.push_back(static_cast<int>(
                whole_in(item, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), name)));
        return numbers;
    } else {
        // The library throws its own exception for a wrong type; turning it into bad_argument
        // keeps the name in the reply.
        try {
            return value.get<T>();
        } catch (const json::exception&) {
            bad_argument(name);
        }
    }
}

Point centre_on_screen(const DisplayObject& object)
{
    // The middle is taken in the object's own coordinates and then transformed, so it stays the
    // middle under rotation and scaling. A box from x = -20 with width 40 has its middle at 0.
    const Rect box = object.local_bounds();
    return object.world_transform().apply({box.x + box.width / 2, box.y + box.height / 2});
}

// The layers a player can see and touch, for finding objects by id.
std::vector<DisplayObject*> searchable_layers(Stage& stage)
{
    // The list runs from the bottom layer to the top, and both target and objects keep the first
    // match, so an id used in a scene and in the overlay means the one in the scene. The pointers
    // are borrowed from the stage.
    std::vector<DisplayObject*> layers;
    for (const auto& view : stage.scenes().children())
        if (view->visible)
            layers.push_back(view.get());
    layers.push_back(&stage.overlay());
    layers.push_back(&stage.globals());
    layers.push_back(&stage.natives());
    layers.push_back(&stage.alerts());
    return layers;
}

// A group that only wraps one thing that shows a text (an outlined text in its frame)
// shows that text.
std::optional<std::string> shown_text(const DisplayObject& object)
{
    // Each round asks the object itself, then steps into a group's only child. A group with no
    // child or with several ends the search without a text, since no single one would speak for
    // it.
    const DisplayObject* at = &object;
    for (;;) {
        if (auto text = at->shown_text())
            return text;
        const auto* group = dynamic_cast<const Group*>(at);
        if (!group || group->children().size() != 1)
            return std::nullopt;
        at = group->children().front().get();
    }
}

json describe(const DisplayObject& object)
{
    // x and y are the centre, the very point a tap uses, not the object's origin. Width and height
    // are scaled to the screen but measured along the object's own axes, so rotation does not
    // change them.
    const Affine world = object.world_transform();
    const Point centre = centre_on_screen(object);
    json entry = {{"visible", object.effectively_visible()},
                  {"enabled", object.enabled},
                  {"x", centre.x},
                  {"y", centre.y},
                  {"width", object.width() * world.x_scale()},
                  {"height", object.height() * world.y_scale()},
                  {"alpha", object.effective_alpha()},
                  {"rotation", world.rotation_degrees()},
                  {"scale", world.x_scale()}};
    if (auto text = shown_text(object))
        entry["text"] = utf8_repaired(*text);
    return entry;
}

} // namespace

// The flag is tested before getline, so nothing more is read from the input after the last
// command. Each reply is flushed, because a caller on a pipe may wait for it before sending the
// next line.
void Driver::run(std::istream& in, std::ostream& out)
{
    std::string line;
    while (!m_finished && std::getline(in, line)) {
        // A line of spaces, tabs or a lone carriage return gets no reply at all, so replies match
        // the non-blank lines in number.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        json reply;
        // The depth is checked on the raw line, before a tree is built from it. The parser is then
        // told not to throw and marks bad input as discarded instead.
        if (nests_deeper_than(line))
            reply = failure("bad JSON: nested deeper than " + std::to_string(json_nesting_limit) + " levels");
        else if (json command = json::parse(line, nullptr, false); command.is_discarded())
            reply = failure("bad JSON");
        else
            reply = execute(command);
        // Whatever bytes a command or a name held, the answer is valid UTF-8.
        out << reply.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    }
}

json Driver::execute(const json& command)
{
    // The order matters: on a const object, operator[] with an absent key is undefined, so
    // contains has to come before it.
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
        return failure("a command is an object with a \"cmd\" text");
    try {
        json reply = dispatch(command["cmd"].get<std::string>(), command);
        // A handler run by the command may have asked the engine to exit. The reply is still
        // returned and written, and run stops after it.
        if (m_engine.quit_requested())
            m_finished = true;
        return reply;
    } catch (const std::invalid_argument& e) {
        // This type is itself a std::exception, so it has to be caught first; its message goes out
        // without the "failed: " prefix.
        return failure(e.what());
    } catch (const std::exception& e) {
        return failure(std::string("failed: ") + e.what());
    }
}

// Bad arguments are mostly thrown, for execute to turn into replies, while a command that cannot
// work in the present state returns its failure directly. The caller sees the same shape either
// way.
json Driver::dispatch(const std::string& name, const json& command)
{
    if (name == "advance") {
        const auto ms = argument<std::int64_t>(command, "ms");
        if (ms < 0 || ms > longest_advance_ms)
            throw std::invalid_argument("bad argument: ms (0 to " + std::to_string(longest_advance_ms) + ")");
        advance_unless_ended(m_engine.loop(), ms);
        return success({{"ms", m_engine.loop().now()}});
    }
    if (name == "sleep") {
        const auto s = argument<std::int64_t>(command, "s");
        // The clock pointer is null outside headless runs, so it is tested here before the jump
        // uses it.
        if (s < 0 || s > longest_sleep_s || !m_engine.virtual_clock())
            throw std::invalid_argument("bad argument: s (0 to " + std::to_string(longest_sleep_s) + ")");
        m_engine.virtual_clock()->jump(s);
        return success({{"now", m_engine.clock().now()}});
    }
    if (name == "tap")
        return tap(command);
    if (name == "touch")
        return touch(command);
    if (name == "drag")
        return drag(command);
    if (name == "type")
        return type(command);
    if (name == "key") {
        const auto key = argument<std::string>(command, "name");
        // The up phase follows even when a handler consumed the down phase, and the reply does not
        // tell whether either was consumed.
        m_engine.deliver_key(key, KeyPhase::down);
        m_engine.deliver_key(key, KeyPhase::up);
        return success();
    }
    if (name == "system") {
        const auto event = argument<std::string>(command, "event");
        if (event != "suspend" && event != "resume" && event != "open" && event != "exit")
            throw std::invalid_argument("bad argument: event (suspend, resume, open or exit)");
        m_engine.deliver_system(event);
        // deliver_system only calls the handler and leaves the engine's quit flag alone, so the
        // end of the run is set here.
        if (event == "exit")
            m_finished = true;
        return success();
    }
    if (name == "alert") {
        const int button = argument<int>(command, "button");
        if (!m_engine.alerts().open_alert())
            return failure("no alert open");
        if (!m_engine.alerts().choose(button))
            return failure("bad argument: button");
        return success();
    }
    if (name == "rig") {
        std::optional<std::string> error;
        // With both fields given, frames wins and wheel is not read. An empty `error` means the
        // hook accepted the values.
        if (command.contains("frames"))
            error = m_hooks.rig_frames(argument<std::vector<int>>(command, "frames"));
        else if (command.contains("wheel"))
            error = m_hooks.rig_wheel(argument<int>(command, "wheel"));
        else
            error = "missing argument: frames or wheel";
        return error ? failure(*error) : success();
    }
    if (name == "service") {
        const auto service = argument<std::string>(command, "name");
        const auto event = argument<json>(command, "event");
        // Asking for json accepts a value of whatever type, so the check for an object has to be
        // made separately.
        if (!event.is_object())
            throw std::invalid_argument("bad argument: event");
        const auto error = m_hooks.deliver_service(service, event);
        return error ? failure(*error) : success();
    }
    if (name == "state")
        return state();
    if (name == "log")
        return success({{"events", m_engine.log().take()}});
    if (name == "screenshot")
        return screenshot(command);
    if (name == "quit") {
        m_finished = true;
        return success();
    }
    return failure("unknown command: " + name);
}

// Returns the object, or null with the reason in `error`. The checks go from unknown to hidden,
// disabled and covered, and the first that fails names the reason.
DisplayObject* Driver::target(const std::string& id, std::string& error)
{
    DisplayObject* found = nullptr;
    for (DisplayObject* layer : searchable_layers(m_engine.stage()))
        if (!found)
            found = find_by_id(*layer, id);
    if (!found) {
        error = "unknown id: " + id;
        return nullptr;
    }
    if (!found->effectively_visible()) {
        error = "hidden target: " + id;
        return nullptr;
    }
    if (!found->enabled) {
        error = "disabled target: " + id;
        return nullptr;
    }
    DisplayObject* reached = m_engine.stage().touch_target(centre_on_screen(*found));
    // The touch may land on a relative: a button inside the named group, or the button around a
    // named label. Both count as reaching the target. An open alert above it does not, and gives
    // "covered".
    const bool same = reached && (reached == found || reached->is_descendant_of(*found) ||
                                  found->is_descendant_of(*reached));
    if (!same) {
        error = "covered target: " + id;
        return nullptr;
    }
    // The object reached may be another than the one named, and Stage::touch drops touches on a
    // disabled object, so its own flag is checked as well.
    if (!reached->enabled) {
        error = "disabled target: " + id;
        return nullptr;
    }
    return found;
}

json Driver::tap(const json& command)
{
    std::string error;
    DisplayObject* object = target(argument<std::string>(command, "id"), error);
    if (!object)
        return failure(error);
    // The point is worked out once, before the first phase, since the began handler may move or
    // remove the object. `object` is not used after that.
    const Point p = centre_on_screen(*object);
    m_engine.stage().touch(TouchPhase::began, p);
    m_engine.stage().touch(TouchPhase::ended, p);
    return success();
}

json Driver::touch(const json& command)
{
    const auto phase = argument<std::string>(command, "phase");
    if (phase != "began" && phase != "ended")
        throw std::invalid_argument("bad argument: phase (began or ended)");
    std::string error;
    DisplayObject* object = target(argument<std::string>(command, "id"), error);
    if (!object)
        return failure(error);
    // An ended phase goes to the object that took the began phase, whichever id is named here, but
    // the named one must still be reachable. An advance between the two commands holds the press
    // for that long.
    m_engine.stage().touch(phase == "began" ? TouchPhase::began : TouchPhase::ended, centre_on_screen(*object));
    return success();
}

json Driver::drag(const json& command)
{
    const auto id = argument<std::string>(command, "id");
    const auto dy = argument<double>(command, "dy");
    if (std::abs(dy) > longest_drag)
        bad_argument("dy");
    std::string error;
    DisplayObject* object = target(id, error);
    if (!object)
        return failure(error);
    // The id has to name the scroll view itself; an object inside it is refused.
    auto* view = dynamic_cast<ScrollView*>(object);
    if (!view)
        return failure("not a scroll view: " + id);
    constexpr int steps = 4;
    // The distance is split so that the loop runs between the moves, as in a real gesture: a dy of
    // 100 becomes four moves of 25, each followed by an advance of 17.
    for (int i = 0; i < steps; ++i) {
        view->drag_by(dy / steps);
        m_engine.loop().advance(17);
    }
    view->release();
    return success();
}

json Driver::type(const json& command)
{
    const auto id = argument<std::string>(command, "id");
    const auto text = argument<std::string>(command, "text");
    std::string error;
    DisplayObject* object = target(id, error);
    if (!object)
        return failure(error);
    auto* field = dynamic_cast<TextField*>(object);
    if (!field)
        return failure("not a text field: " + id);
    // The text is handed to the field in one call, without key events, so handlers added with
    // add_key_handler are not asked.
    field->set_value(text);
    return success();
}

json Driver::screenshot(const json& command)
{
    const auto path = argument<std::string>(command, "path");
    // Rendering comes first, so that the picture shows the stage as the commands before this one
    // left it.
    m_engine.screen().render(m_engine.stage());
    std::string error;
    if (!m_engine.screen().screenshot(path, error))
        return failure("cannot write " + path + ": " + error);
    return success({{"path", path}});
}

json Driver::objects()
{
    json all = json::object();
    for (DisplayObject* layer : searchable_layers(m_engine.stage()))
        walk(*layer, [&](DisplayObject& o) {
            // Objects without an id are left out, and of several with the same id the first one
            // met is kept.
            if (!o.id.empty() && !all.contains(o.id))
                all[o.id] = describe(o);
        });
    return all;
}

json Driver::state()
{
    const AlertInfo* alert = m_engine.alerts().open_alert();
    const auto& overlay = m_engine.scenes().overlay_name();
    const ContentArea area = m_engine.content_area();
    // "overlay" and "alert" are present in each reply, as null when nothing is open, so a reader
    // can test the value rather than the key. "now" is the clock's time and "ms" the loop's.
    return success({{"scene", m_engine.scenes().current_scene_name()},
                    {"overlay", overlay ? json(*overlay) : json(nullptr)},
                    {"now", m_engine.clock().now()},
                    {"ms", m_engine.loop().now()},
                    {"contentWidth", area.width},
                    {"contentHeight", area.height},
                    {"alert", alert ? json{{"title", alert->title},
                                           {"message", alert->message},
                                           {"buttons", alert->buttons}}
                                    : json(nullptr)},
                    {"records", m_hooks.records()},
                    {"machine", m_hooks.machine()},
                    {"objects", objects()}});
}

} // namespace fg
