// The one full-screen advertisement a desktop shows at a time: the interstitial card
// or the rewarded "video" with its countdown, progress bar and Skip button. The ad
// stand-ins share it, so two full-screen ads never stack; a busy screen refuses the
// next one, as the ad networks do.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text.hpp"

#include <functional>
#include <memory>
#include <string>

namespace fg {

class RectShape;

class AdScreen final {
public:
    AdScreen(Stage& stage, EventLoop& loop, TextMeasure& measure, double content_width, double content_height);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    bool busy() const { return m_view != nullptr; }
    // Who shows the open ad ("admob", "chartboost", "vungle"); empty when none is open.
    const std::string& owner() const { return m_owner; }

    // The "Advertisement" card; `on_closed` runs when the player closes it.
    void show_interstitial(const std::string& owner, std::function<void()> on_closed);
    // A video of `seconds`; `on_end(true)` when it played to its end, `on_end(false)`
    // when the player skipped it.
    void show_video(const std::string& owner, double seconds, std::function<void(bool completed)> on_end);
    // Closes the ad of `owner` without its callback: the service reported its end.
    void close(const std::string& owner);

private:
    void open(const std::string& owner, std::shared_ptr<Group> view);
    void dismiss();
    void end_video(bool completed);
    void step_video();

    Stage& m_stage;
    EventLoop& m_loop;
    TextMeasure& m_measure;
    double m_width, m_height;
    std::string m_owner;
    std::shared_ptr<Group> m_view;

    // The playing video.
    std::function<void(bool)> m_on_video_end;
    std::int64_t m_video_start = 0;
    std::int64_t m_video_ms = 0;
    TimerHandle m_video_timer;
    FrameCallbacks::Handle m_video_frames;
    std::shared_ptr<Text> m_countdown;
    std::shared_ptr<RectShape> m_progress;
    double m_progress_width = 0;
};

} // namespace fg
