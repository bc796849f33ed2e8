// The advertising service on a desktop: the banner is a strip that advertises the game
// itself, interstitials are a full-screen card and Vungle's videos a "video" with a
// countdown and a Skip button. A provider named failing in the stand-in settings
// reports an error for every request instead.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/desktop/ad_screen.hpp"
#include "platform/services/interfaces/ads_service.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/desktop/standin_settings.hpp"

#include <map>
#include <memory>

namespace fg {

class DesktopAds final : public AdsService {
public:
    DesktopAds(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log,
               std::shared_ptr<AdScreen> screen, StandinSettings settings, double content_width,
               double content_height);
    ~DesktopAds() override;
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    void init(const std::string& provider, const nlohmann::json& options, Listener listener) override;
    void set_current(const std::string& provider) override;
    const std::string& current() const override { return m_current; }
    void show(const std::string& type, const nlohmann::json& options) override;
    void load(const std::string& type, const nlohmann::json& options) override;
    void hide() override;
    void receive(const std::string& provider, const nlohmann::json& event) override;

    static bool is_provider(const std::string& name);

private:
    void record(const std::string& call, const std::string& type, const nlohmann::json& options);
    void show_banner(const std::string& provider, const nlohmann::json& options);
    void show_interstitial(const std::string& provider);
    void show_video(const std::string& provider);
    void remove_banner();
    // Reports `event` from `provider` at the next frame, as the network would.
    void report_later(const std::string& provider, nlohmann::json event);

    Stage& m_stage;
    TextMeasure& m_measure;
    OutwardLog& m_log;
    std::shared_ptr<AdScreen> m_screen;
    StandinSettings m_settings;
    double m_width, m_height;
    std::string m_current;
    std::map<std::string, Listener> m_listeners;
    std::shared_ptr<Group> m_banner;
    std::string m_banner_provider;
    // The provider whose video is asked for and opens at the next frame; an end reported
    // for it before then means there is no video left to show.
    std::string m_video_coming;
    Later m_later;
};

} // namespace fg
