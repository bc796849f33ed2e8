/*
 * Shows a full-screen ad card on the stage and takes it down again. Both kinds build a card and
 * hand it to open, which notes the owner and inserts the view; every way out goes through dismiss.
 * A video also has a timer for its end and a frame callback for its countdown, which dismiss
 * stops. Callbacks run after the dismissal and find the screen free, while close and the
 * destructor run none.
 */
#include "platform/services/desktop/ad_screen.hpp"

#include "platform/services/desktop/standin_look.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

AdScreen::AdScreen(Stage& stage, EventLoop& loop, TextMeasure& measure, double content_width, double content_height)
    : m_stage(stage), m_loop(loop), m_measure(measure), m_width(content_width), m_height(content_height)
{
}

AdScreen::~AdScreen() { dismiss(); }

// Callers must find busy() false first: an earlier view would be replaced here without being taken
// off the stage.
void AdScreen::open(const std::string& owner, std::shared_ptr<Group> view)
{
    m_owner = owner;
    m_view = std::move(view);
    m_stage.natives().insert(m_view);
}

// The timer and frame callback stop before the view and its texts go, and the end callback is
// dropped uncalled. With nothing open this does no harm, so the destructor can call it freely.
void AdScreen::dismiss()
{
    m_video_timer.cancel();
    m_video_frames.remove();
    m_on_video_end = nullptr;
    if (m_view)
        m_view->remove_self();
    m_view.reset();
    m_countdown.reset();
    m_progress.reset();
    m_owner.clear();
}

// The owner is compared so that one service cannot close another's ad.
void AdScreen::close(const std::string& owner)
{
    if (busy() && m_owner == owner)
        dismiss();
}

void AdScreen::show_interstitial(const std::string& owner, std::function<void()> on_closed)
{
    // The card takes 70% of the width up to 380: content 320 wide gives 224, and 600 gives 380
    // instead of 420.
    auto card = standin::make_card(m_measure, m_width, m_height, std::min(m_width * 0.7, 380.0),
                                   std::min(m_height * 0.72, 230.0), "Advertisement",
                                   Color{standin::deep_plum.r, standin::deep_plum.g, standin::deep_plum.b, 0.96});
    card.view->id = "adinterstitial";
    standin::add_label(*card.view, m_measure, "FENNIGOLD", 34, Fill{standin::pale_gold, standin::gold}, card.cx,
                       card.cy - 14, "MyriadPro-Black");
    standin::add_label(*card.view, m_measure, "Las Vegas slots, free to play!", 13, standin::cream, card.cx,
                       card.cy + 24);
    standin::add_label(*card.view, m_measure, "served by " + owner, 9, standin::magenta, card.cx,
                       card.bottom() - 14);
    standin::add_button(*card.view, m_measure, "interstitialclose", "X", card.right() - 18, card.top() + 18, 24, 24,
                        [this, on_closed = std::move(on_closed)] {
                            auto closed = on_closed; // dismissing destroys this handler
                            // Dismissed before the callback runs, so the callback may open another
                            // ad.
                            dismiss();
                            if (closed)
                                closed();
                        });
    open(owner, card.view);
}

void AdScreen::show_video(const std::string& owner, double seconds, std::function<void(bool completed)> on_end)
{
    auto card = standin::make_card(m_measure, m_width, m_height, m_width * 0.86, m_height * 0.8, "Rewarded Video",
                                   Color{0.02, 0.0, 0.04, 0.98});
    card.view->id = "advideo";
    standin::add_label(*card.view, m_measure, "FENNIGOLD", 30, Fill{standin::pale_gold, standin::gold}, card.cx,
                       card.cy - 26, "MyriadPro-Black");
    standin::add_label(*card.view, m_measure, "Watch to the end for your free reward", 12, standin::cream, card.cx,
                       card.cy + 8);
    m_countdown = standin::add_label(*card.view, m_measure, "", 12, standin::pale_gold, card.cx, card.cy + 34);
    m_countdown->id = "videocountdown";

    // Leaves 20 units on each side: a card 400 wide has a track of 360.
    m_progress_width = card.width - 40;
    auto track = card.view->insert(std::make_shared<RectShape>(m_progress_width, 8, 4));
    track->x = card.cx;
    track->y = card.bottom() - 26;
    track->fill = standin::deep_plum;
    track->stroke = standin::gold;
    track->stroke_width = 1;
    m_progress = card.view->insert(std::make_shared<RectShape>(0, 8, 4));
    m_progress->id = "videoprogress";
    // Anchored at its left edge on the track's left end, the bar grows to the right as its width
    // is set.
    m_progress->anchor_x = 0;
    m_progress->x = card.cx - m_progress_width / 2;
    m_progress->y = track->y;
    m_progress->fill = Fill{standin::magenta, standin::gold};

    standin::add_button(*card.view, m_measure, "videoskip", "Skip", card.right() - 36, card.top() + 20, 56, 22,
                        [this] { end_video(false); });
    open(owner, card.view);

    m_on_video_end = std::move(on_end);
    m_video_start = m_loop.now();
    // At least 1 ms, because step_video divides by this length: 2.5 seconds gives 2500, and 0
    // gives 1.
    m_video_ms = std::max<std::int64_t>(1, std::llround(seconds * 1000));
    m_video_timer = m_loop.timers().add(m_video_ms, [this](int) { end_video(true); });
    m_video_frames = m_loop.frame_callbacks().add([this] { step_video(); });
    // Fills in the countdown at once; it would be blank until the next frame otherwise.
    step_video();
}

void AdScreen::step_video()
{
    if (!m_countdown)
        return;
    const std::int64_t elapsed = std::clamp<std::int64_t>(m_loop.now() - m_video_start, 0, m_video_ms);
    // Rounds up, so the count reaches 0 at the very end: with 999 ms left it shows 1998 / 1000 =
    // 1, with none left 999 / 1000 = 0.
    const auto left_s = (m_video_ms - elapsed + 999) / 1000;
    m_countdown->set_text("Reward in " + std::to_string(left_s) + " s");
    m_progress->set_size(m_progress_width * double(elapsed) / double(m_video_ms), m_progress->height());
}

void AdScreen::end_video(bool completed)
{
    // Moved out first, since dismiss clears the member. Skip and the timer both come here, and
    // dismiss cancels the timer, so a skipped video is not reported as completed later.
    auto on_end = std::move(m_on_video_end);
    dismiss();
    if (on_end)
        on_end(completed);
}

} // namespace fg
