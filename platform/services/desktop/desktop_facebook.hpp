// Facebook on a desktop: a log-in panel (Log In / Cancel) and a feed dialog panel
// (Post / Cancel) that report the events the real service reports. A post answers
// "fbconnect://success?post_id=USER_POST" as the service does; a cancelled dialog
// answers "fbconnect://success". With "facebook" failing in the stand-in settings
// every log-in fails.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/interfaces/facebook_service.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/desktop/standin_settings.hpp"

#include <memory>

namespace fg {

class DesktopFacebook final : public FacebookService {
public:
    static constexpr const char* user_id = "100004815162342";

    DesktopFacebook(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log, StandinSettings settings,
                    double content_width, double content_height);
    ~DesktopFacebook() override;
    DesktopFacebook(const DesktopFacebook&) = delete;
    DesktopFacebook& operator=(const DesktopFacebook&) = delete;

    void login(const std::string& app_id, const std::vector<std::string>& permissions, Listener listener) override;
    void show_dialog(const std::string& kind, const nlohmann::json& fields) override;
    void receive(const nlohmann::json& event) override;

private:
    enum class Panel { none, login, dialog };
    void open(Panel panel, std::shared_ptr<Group> view);
    void close();
    void answer_login(const std::string& phase, bool error);
    void answer_dialog(bool posted);

    Stage& m_stage;
    TextMeasure& m_measure;
    OutwardLog& m_log;
    StandinSettings m_settings;
    double m_width, m_height;
    Listener m_listener;
    Panel m_panel = Panel::none;
    std::shared_ptr<Group> m_view;
    int m_next_post = 1;
    Later m_later;
};

} // namespace fg
