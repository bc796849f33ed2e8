/*
 * Moves the game between named scenes and shows one overlay above them. A scene's code and its
 * view have separate lives in m_loaded: goto_scene() loads and builds what is lacking, and
 * remove_scene() can drop the view alone. The overlay is held apart in m_overlay and loaded afresh
 * for each showing. Transitions can finish after a scene or overlay has gone, so their callbacks
 * check that it is still there, and dropped code passes through retire() instead of being
 * destroyed on the spot.
 */
#include "platform/scenes/scene_manager.hpp"

#include <stdexcept>

namespace fg {

SceneManager::SceneManager(Stage& stage, EventLoop& loop, double content_width, double content_height)
    : m_stage(stage), m_loop(loop), m_width(content_width), m_height(content_height)
{
}

void SceneManager::set_content_size(double width, double height)
{
    m_width = width;
    m_height = height;
}

// Registering a name again replaces its loader, but code already loaded stays in use.
void SceneManager::register_scene(const std::string& name, Loader load_code) { m_loaders[name] = std::move(load_code); }

SceneManager::Loaded& SceneManager::load(const std::string& name)
{
    auto it = m_loaded.find(name);
    if (it != m_loaded.end())
        return it->second;
    auto loader = m_loaders.find(name);
    if (loader == m_loaders.end())
        throw std::invalid_argument("unknown scene " + name);
    // Register the entry only once the code has loaded, so a failing loader leaves nothing half-made.
    auto code = loader->second();
    auto& entry = m_loaded[name];
    entry.code = std::move(code);
    return entry;
}

// A view whose creation fails is taken down again: a half-built screen is never shown.
void SceneManager::build_view(Loaded& entry, Group& layer)
{
    entry.view = std::make_shared<Group>();
    layer.insert(entry.view);
    try {
        entry.code->create(*entry.view);
    } catch (...) {
        // create() may have started transitions on the view. They are found by its raw pointer, so
        // they must be cancelled before the reset.
        m_loop.transitions().cancel_owner(entry.view.get());
        entry.view->remove_self();
        entry.view.reset();
        throw;
    }
}

Scene* SceneManager::scene(const std::string& name)
{
    // The overlay is looked at first, so it wins over a loaded scene of the same name.
    if (m_overlay_name && *m_overlay_name == name)
        return m_overlay.code.get();
    auto it = m_loaded.find(name);
    return it == m_loaded.end() ? nullptr : it->second.code.get();
}

bool SceneManager::has_view(const std::string& name) const
{
    auto it = m_loaded.find(name);
    return it != m_loaded.end() && it->second.view;
}

void SceneManager::goto_scene(const std::string& name, Effect effect, std::int64_t time_ms)
{
    if (name == m_current)
        return;
    if (m_overlay_name)
        hide_overlay(false);
    // The scene being left saves its state before the next one's code loads it.
    Loaded* previous = m_current.empty() ? nullptr : &m_loaded.at(m_current);
    if (previous)
        previous->code->hide(Phase::will);
    Loaded& next = load(name);
    // Fetched anew because hide() and load() ran in between: load() can add an entry to m_loaded,
    // and remove_scene() clears m_current when it drops the current scene's code.
    previous = m_current.empty() ? nullptr : &m_loaded.at(m_current);
    if (!next.view)
        build_view(next, m_stage.scenes());
    // A view kept from an earlier visit was made invisible when that scene was left.
    next.view->visible = true;
    m_stage.scenes().to_front(*next.view);
    m_current = name;
    next.code->show(Phase::will);

    // Runs at once or when the fade ends. By then either scene may have been removed, hence the
    // weak pointer and the lookups; show(did) is also skipped when another scene has become
    // current.
    auto finish = [this, name, previous_view = previous ? std::weak_ptr<Group>(previous->view) : std::weak_ptr<Group>(),
                   previous_code = previous ? previous->code.get() : nullptr] {
        if (auto view = previous_view.lock())
            view->visible = false;
        if (previous_code && scene_still_loaded(previous_code))
            previous_code->hide(Phase::did);
        if (Scene* code = scene(name); code && m_current == name)
            code->show(Phase::did);
    };
    // The old view stays visible under the new one until the fade completes. Without a fade, both
    // `did` calls happen before goto_scene() returns.
    if (effect == Effect::fade && time_ms > 0) {
        next.view->alpha = 0;
        auto view = next.view;
        m_loop.transitions().add(view, {{[view] { return view->alpha; }, [view](double a) { view->alpha = a; }, 1.0}},
                                 {.time = time_ms, .on_complete = finish});
    } else {
        finish();
    }
}

bool SceneManager::scene_still_loaded(const Scene* code) const
{
    // Compares addresses without touching `code`, so it can be asked about a scene that is already
    // gone.
    for (const auto& [name, entry] : m_loaded)
        if (entry.code.get() == code)
            return true;
    return false;
}

// With keep_code, the next build calls create() on the same object, which keeps its state.
// destroy() is called only if there is a view to discard.
void SceneManager::remove_scene(const std::string& name, bool keep_code)
{
    auto it = m_loaded.find(name);
    if (it == m_loaded.end())
        return;
    if (it->second.view) {
        it->second.code->destroy();
        m_loop.transitions().cancel_owner(it->second.view.get());
        it->second.view->remove_self();
        it->second.view.reset();
    }
    if (!keep_code) {
        retire(std::move(it->second.code));
        m_loaded.erase(it);
        // The erased name must not stay current, since goto_scene() looks m_current up with at(),
        // which throws for a missing entry.
        if (m_current == name)
            m_current.clear();
    }
}

// Puts off destruction until the loop's queue runs, so a scene can be removed from inside one of
// its own methods. The first arrival posts the clearing; a second one before it runs shares that
// post.
void SceneManager::retire(std::unique_ptr<Scene> code)
{
    if (!code)
        return;
    m_retired.push_back(std::move(code));
    if (m_retired.size() == 1)
        m_loop.queue().post([this] { m_retired.clear(); });
}

void SceneManager::zoom(Group& view, double from, double to, std::function<void()> done)
{
    // The view scales about the centre of the screen.
    auto shared = std::static_pointer_cast<Group>(view.shared_from_this());
    const double cx = m_width / 2, cy = m_height / 2;
    // The offset keeps the centre still: at width 480 and scale 0.5, x is 120, and the centre
    // lands at 120 + 0.5 * 240 = 240.
    auto set_scale = [shared, cx, cy](double s) {
        shared->x_scale = shared->y_scale = s;
        shared->x = cx * (1 - s);
        shared->y = cy * (1 - s);
    };
    set_scale(from);
    m_loop.transitions().add(shared, {{[shared] { return shared->x_scale; }, set_scale, to}},
                             {.time = overlay_effect_ms, .on_complete = std::move(done)});
}

void SceneManager::show_overlay(const std::string& name, bool modal, Effect effect)
{
    if (m_overlay_name)
        hide_overlay(false);
    auto loader = m_loaders.find(name);
    if (loader == m_loaders.end())
        throw std::invalid_argument("unknown overlay " + name);
    m_overlay.code = loader->second();
    m_overlay_name = name;
    m_stage.overlay_modal = modal;
    try {
        build_view(m_overlay, m_stage.overlay());
    } catch (...) {
        // build_view() has already taken the view down. Clearing the name as well matters, because
        // a set m_overlay_name means that m_overlay holds code.
        retire(std::move(m_overlay.code));
        m_overlay_name.reset();
        m_stage.overlay_modal = false;
        throw;
    }
    m_overlay.code->show(Phase::will);
    auto code = m_overlay.code.get();
    // If the overlay was closed or replaced during the zoom, the pointers differ and show(did) is
    // dropped.
    auto done = [this, code] {
        if (m_overlay.code.get() == code)
            code->show(Phase::did);
    };
    if (effect == Effect::zoom_out_in)
        zoom(*m_overlay.view, 0.001, 1.0, done);
    else
        done();
}

void SceneManager::hide_overlay(bool animate)
{
    if (!m_overlay_name)
        return;
    Scene* code = m_overlay.code.get();
    code->hide(Phase::will);
    if (!animate) {
        discard_overlay();
        return;
    }
    auto view = m_overlay.view;
    view->on_touch = [](const TouchEvent&) { return true; }; // closing: takes no more presses
    // Starts from the present scale, so an overlay closed while still opening shrinks from where
    // it is. It counts as open until the zoom ends.
    zoom(*view, view->x_scale, 0.001, [this, code] {
        if (m_overlay.code.get() == code)
            discard_overlay();
    });
}

void SceneManager::discard_overlay()
{
    // Emptied before the callbacks run, so hide() and destroy() already find no overlay here and
    // may show a new one.
    auto code = std::move(m_overlay.code);
    auto view = std::move(m_overlay.view);
    m_overlay_name.reset();
    code->hide(Phase::did);
    code->destroy();
    if (view) {
        m_loop.transitions().cancel_owner(view.get());
        view->remove_self();
    }
    retire(std::move(code));
}

} // namespace fg
