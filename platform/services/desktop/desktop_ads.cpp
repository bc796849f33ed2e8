#include "platform/services/desktop/desktop_ads.hpp"

#include "platform/services/interfaces/ad_banner_size.hpp"
#include "platform/services/desktop/standin_look.hpp"

#include <algorithm>

namespace fg {

namespace {

constexpr double banner_width = ad_banner_width;
constexpr double banner_height = ad_banner_height;

// Options that are null or no object find nothing, so they give the fallback, as does a value that
// is not a number.
double number_or(const nlohmann::json& options, const char* key, double fallback)
{
    const auto value = options.find(key);
    return value != options.end() && value->is_number() ? value->get<double>() : fallback;
}

} // namespace

DesktopAds::DesktopAds(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log,
                       std::shared_ptr<AdScreen> screen, StandinSettings settings, double content_width,
                       double content_height)
    : m_stage(stage), m_measure(measure), m_log(log), m_screen(std::move(screen)), m_settings(std::move(settings)),
      m_width(content_width), m_height(content_height), m_later(loop.queue())
{
}

DesktopAds::~DesktopAds()
{
    // The screen is shared and may outlive this object. Closing the providers' ads drops a playing
    // video's callback, which holds a pointer to this.
    remove_banner();
    for (const char* provider : {"iads", "admob", "vungle"})
        m_screen->close(provider);
}

bool DesktopAds::is_provider(const std::string& name) { return name == "iads" || name == "admob" || name == "vungle"; }

void DesktopAds::record(const std::string& call, const std::string& type, const nlohmann::json& options)
{
    // Empty types and null options are left out of the entry, so hide logs just the provider and
    // the call.
    nlohmann::json entry = {{"provider", m_current}, {"call", call}};
    if (!type.empty())
        entry["type"] = type;
    if (!options.is_null())
        entry["options"] = options;
    m_log.record("ad", std::move(entry));
}

void DesktopAds::init(const std::string& provider, const nlohmann::json& options, Listener listener)
{
    m_log.record("ad", {{"provider", provider}, {"call", "init"}, {"options", options}});
    if (!is_provider(provider)) {
        m_log.console("ads: no provider \"" + provider + "\"");
        return;
    }
    // A second init for the same provider replaces its listener.
    m_listeners[provider] = std::move(listener);
}

void DesktopAds::set_current(const std::string& provider)
{
    m_log.record("ad", {{"provider", provider}, {"call", "setCurrent"}});
    if (!is_provider(provider)) {
        m_log.console("ads: no provider \"" + provider + "\"");
        // An unknown name leaves the current provider as it was.
        return;
    }
    m_current = provider;
}

void DesktopAds::show(const std::string& type, const nlohmann::json& options)
{
    record("show", type, options);
    // Until a provider is chosen, the call is logged but shows nothing and reports nothing.
    if (m_current.empty())
        return;
    if (type == "banner")
        show_banner(m_current, options);
    else if (type == "interstitial" || type == "video")
        m_current == "vungle" ? show_video(m_current) : show_interstitial(m_current);
    else
        m_log.console("ads: no ad type \"" + type + "\"");
}

void DesktopAds::load(const std::string& type, const nlohmann::json& options)
{
    // Nothing to fetch on a desktop: the stand-in's ads are always at hand.
    record("load", type, options);
}

void DesktopAds::hide()
{
    record("hide", "", nullptr);
    remove_banner();
}

void DesktopAds::show_banner(const std::string& provider, const nlohmann::json& options)
{
    if (provider == "vungle") {
        m_log.console("ads: vungle serves no banner");
        return;
    }
    // A failure set in the settings is reported like a real one, and receive then also takes down
    // a banner this provider still has up.
    if (m_settings.fails(provider)) {
        report_later(provider, {{"isError", true}});
        return;
    }
    // There is one banner at a time; a new one replaces the old, whoever showed it.
    remove_banner();
    m_banner = std::make_shared<Group>();
    m_banner->id = "adbanner";
    // A y beyond the screen pins the banner to the bottom edge, as on a phone.
    m_banner->x = std::clamp(number_or(options, "x", 0), 0.0, std::max(0.0, m_width - banner_width));
    // Without a y the fallback is the full height, which the clamp turns into the bottom edge too;
    // a negative y ends at the top.
    m_banner->y = std::clamp(number_or(options, "y", m_height), 0.0, m_height - banner_height);
    auto strip = m_banner->insert(std::make_shared<RectShape>(banner_width, banner_height, 4));
    // With the anchor at the corner, the group's x and y are the strip's top left, as the clamping
    // above assumes.
    strip->anchor_x = strip->anchor_y = 0;
    strip->fill = Fill{standin::light_plum, standin::plum};
    strip->stroke = standin::gold;
    strip->stroke_width = 2;
    // A banner takes its own touches; the game beneath never sees them.
    strip->on_touch = [](const TouchEvent&) { return true; };
    standin::add_label(*m_banner, m_measure, "Fennigold \xE2\x80\x93 free slots!", 15,
                       Fill{standin::pale_gold, standin::gold}, banner_width / 2, banner_height / 2,
                       "MyriadPro-Black");
    auto tag = standin::add_label(*m_banner, m_measure, "Ad", 7, standin::cream, banner_width - 4, 3);
    // The tag hangs from its top right corner, so its right edge stays 4 units from the banner's
    // whatever its width.
    tag->anchor_x = 1;
    tag->anchor_y = 0;
    m_stage.natives().insert(m_banner);
    // Kept so that an error from another provider leaves this banner alone.
    m_banner_provider = provider;
    report_later(provider, {{"isError", false}});
}

void DesktopAds::remove_banner()
{
    if (m_banner)
        m_banner->remove_self();
    m_banner.reset();
    m_banner_provider.clear();
}

void DesktopAds::show_interstitial(const std::string& provider)
{
    // Checked now and again when the posted work runs, since another ad may take the screen in
    // between.
    if (m_settings.fails(provider) || m_screen->busy()) {
        report_later(provider, {{"isError", true}});
        return;
    }
    // The card comes up with the network's answer, a frame later.
    m_later.post([this, provider] {
        if (m_screen->busy()) {
            receive(provider, {{"isError", true}});
            return;
        }
        // No close callback is given: the listener hears that the card came up, not that the
        // player closed it.
        m_screen->show_interstitial(provider, nullptr);
        receive(provider, {{"isError", false}});
    });
}

void DesktopAds::show_video(const std::string& provider)
{
    if (m_settings.fails(provider) || m_screen->busy()) {
        report_later(provider, {{"type", "adStart"}, {"isError", true}});
        return;
    }
    // The video starts a frame later, so nothing can end it before "adStart" is out.
    m_video_coming = provider;
    m_later.post([this, provider] {
        // A video that ended or failed while waiting has cleared the mark and must not start. Two
        // calls in the same frame also give one video: the first job clears the mark and the
        // second stops here.
        if (m_video_coming != provider)
            return;
        m_video_coming.clear();
        if (m_screen->busy()) {
            receive(provider, {{"type", "adStart"}, {"isError", true}});
            return;
        }
        // The screen is already free when this runs, so the close in receive finds nothing left to
        // do for this video.
        m_screen->show_video(provider, m_settings.video_seconds, [this, provider](bool completed) {
            receive(provider, {{"type", "adView"}, {"isError", false}, {"isCompletedView", completed}});
        });
        receive(provider, {{"type", "adStart"}, {"isError", false}});
    });
}

void DesktopAds::report_later(const std::string& provider, nlohmann::json event)
{
    // Provider and event are copied into the job, as the caller's references may be gone by the
    // time it runs.
    m_later.post([this, provider, event = std::move(event)] { receive(provider, event); });
}

void DesktopAds::receive(const std::string& provider, const nlohmann::json& event)
{
    const bool error = event.value("isError", false);
    if (provider == "vungle") {
        const std::string type = event.value("type", "");
        // A view report or a failed start means the video is over, so it is closed and a waiting
        // one is called off. A successful start must leave it playing.
        if (type == "adView" || (type == "adStart" && error)) {
            m_screen->close(provider);
            if (m_video_coming == provider)
                m_video_coming.clear();
        }
    } else if (error) {
        // An error takes down the banner if it belongs to this provider, and then the provider's
        // full-screen card; the listener is told after that.
        if (m_banner_provider == provider)
            remove_banner();
        m_screen->close(provider);
    }
    const auto listener = m_listeners.find(provider);
    if (listener != m_listeners.end() && listener->second) {
        auto handler = listener->second; // the listener may set up the provider anew
        handler(event);
    }
}

} // namespace fg
