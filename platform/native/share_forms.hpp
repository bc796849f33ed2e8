// The platform's outward forms: the e-mail form (HTML body), the text-message form, the
// social share dialog with its availability test, and opening a web address. Logged as
// kind "popup" (type "mail", "sms", "social") and kind "url".
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/desktop/standin_settings.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace fg {

class ShareForms {
public:
    // Gets {"name":"popup","type":"social","action":"sent"|"cancelled","limitReached":bool}.
    using SocialListener = std::function<void(const nlohmann::json& event)>;

    virtual ~ShareForms() = default;
    // options: "to" (array of addresses), "subject", "body", "isBodyHtml".
    virtual void show_mail(const nlohmann::json& options) = 0;
    // options: "to" (array of numbers), "body".
    virtual void show_sms(const nlohmann::json& options) = 0;
    // Whether the share dialog of `service` ("twitter") can be shown on this device.
    virtual bool social_available(const std::string& service) const = 0;
    // options: "service", "message", "image", "url".
    virtual void show_social(const nlohmann::json& options, SocialListener listener) = 0;
    // A result of the share dialog: acted on, then passed to its listener.
    virtual void receive_social(const nlohmann::json& event) = 0;
    virtual void open_url(const std::string& url) = 0;
};

// The desktop forms. A windowed run hands them to the desktop: the e-mail form opens a
// "mailto:" address, the text message an "sms:" address, the Twitter dialog Twitter's
// web page for a new tweet, and web addresses the browser. A headless run shows panels
// in the natives layer with what would be sent, with Send and Cancel, and only logs
// web addresses.
class DesktopShareForms final : public ShareForms {
public:
    DesktopShareForms(Stage& stage, TextMeasure& measure, OutwardLog& log, StandinSettings settings,
                      double content_width, double content_height, bool windowed);
    ~DesktopShareForms() override;
    DesktopShareForms(const DesktopShareForms&) = delete;
    DesktopShareForms& operator=(const DesktopShareForms&) = delete;

    void show_mail(const nlohmann::json& options) override;
    void show_sms(const nlohmann::json& options) override;
    bool social_available(const std::string& service) const override;
    void show_social(const nlohmann::json& options, SocialListener listener) override;
    void receive_social(const nlohmann::json& event) override;
    void open_url(const std::string& url) override;

private:
    // One form at a time, as on a phone: a new one replaces the open one.
    void open(std::shared_ptr<Group> view);
    // False when the run has no desktop to hand `address` to.
    bool open_on_desktop(const std::string& address);
    void close();
    std::shared_ptr<Group> build_form(const std::string& prefix, const std::string& title,
                                      const std::vector<std::string>& header, const std::string& body,
                                      std::function<void(bool sent)> on_done);
    void finish_social(const std::string& action);

    Stage& m_stage;
    TextMeasure& m_measure;
    OutwardLog& m_log;
    StandinSettings m_settings;
    double m_width, m_height;
    bool m_windowed;
    std::shared_ptr<Group> m_view;
    bool m_social_open = false;
    SocialListener m_social_listener;
};

} // namespace fg
