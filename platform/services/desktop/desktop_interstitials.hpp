// The interstitial network on a desktop: its interstitial is the shared full-screen
// card; a failing network (stand-in settings) answers every show with "failed".
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/desktop/ad_screen.hpp"
#include "platform/services/interfaces/interstitial_network.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/desktop/standin_settings.hpp"

#include <memory>

namespace fg {

// Calls from the game are logged first and answered through one listener, which init() sets; until
// then events reach nobody, though receive() still closes the card for them.
class DesktopInterstitials final : public InterstitialNetwork {
public:
    DesktopInterstitials(EventLoop& loop, OutwardLog& log, std::shared_ptr<AdScreen> screen,
                         StandinSettings settings);
    ~DesktopInterstitials() override;
    DesktopInterstitials(const DesktopInterstitials&) = delete;
    DesktopInterstitials& operator=(const DesktopInterstitials&) = delete;

    void init(const std::string& app_id, const std::string& signature, Listener listener) override;
    void start_session(const std::string& app_id, const std::string& signature) override;
    void cache() override;
    void show() override;
    void receive(const nlohmann::json& event) override;

private:
    // A null `options` leaves the key out of the log entry altogether.
    void record(const std::string& call, nlohmann::json options = nullptr);
    void report_later(const std::string& response);

    // Held by reference, so the log must outlive this object.
    OutwardLog& m_log;
    // Shared ownership: the screen stays valid here whoever else lets go of it.
    std::shared_ptr<AdScreen> m_screen;
    StandinSettings m_settings;
    Listener m_listener;
    // Tasks posted here capture this object; they are dropped once this member is destroyed.
    Later m_later;
};

} // namespace fg
