// Named scenes with create, show (will, did), hide (will, did) and destroy phases, and one
// modal overlay at a time over the current scene. Opening an overlay from another replaces
// it; closing one uncovers the scene beneath. Overlays are loaded and built at each opening
// and discarded when closed.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/display/stage.hpp"
#include "platform/scenes/scene.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fg {

enum class Effect { none, fade, zoom_out_in };

class SceneManager {
public:
    using Loader = std::function<std::unique_ptr<Scene>()>;
    static constexpr std::int64_t overlay_effect_ms = 220;

    SceneManager(Stage& stage, EventLoop& loop, double content_width, double content_height);
    void register_scene(const std::string& name, Loader load_code);

    void goto_scene(const std::string& name, Effect effect = Effect::none, std::int64_t time_ms = 0);
    void show_overlay(const std::string& name, bool modal = true, Effect effect = Effect::zoom_out_in);
    void hide_overlay(bool animate = true);
    // Discards the scene's display, and its code too unless `keep_code`.
    void remove_scene(const std::string& name, bool keep_code = false);

    const std::string& current_scene_name() const { return m_current; }
    const std::optional<std::string>& overlay_name() const { return m_overlay_name; }
    // The loaded code of a scene or of the open overlay, or null.
    Scene* scene(const std::string& name);
    bool has_view(const std::string& name) const;
    bool loaded(const std::string& name) const { return m_loaded.count(name) > 0; }
    // Whether a scene or overlay of that name can be opened.
    bool registered(const std::string& name) const { return m_loaders.count(name) > 0; }
    void set_content_size(double width, double height);

private:
    struct Loaded {
        std::unique_ptr<Scene> code;
        std::shared_ptr<Group> view;
    };
    Loaded& load(const std::string& name);
    void build_view(Loaded& entry, Group& layer);
    void discard_overlay();
    bool scene_still_loaded(const Scene* code) const;
    void zoom(Group& view, double from, double to, std::function<void()> done);

    Stage& m_stage;
    EventLoop& m_loop;
    double m_width, m_height;
    std::map<std::string, Loader> m_loaders;
    std::map<std::string, Loaded> m_loaded;
    std::string m_current;
    std::optional<std::string> m_overlay_name;
    Loaded m_overlay;
    // Code removed from inside its own handlers lives until the next frame.
    void retire(std::unique_ptr<Scene> code);
    std::vector<std::unique_ptr<Scene>> m_retired;
};

} // namespace fg
