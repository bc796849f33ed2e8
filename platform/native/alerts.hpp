// Native alerts: a title, a message and buttons, drawn by the engine above everything and
// taking every touch while open. The callback gets the chosen button, counting from 1.
#pragma once
#include "platform/display/stage.hpp"
#include "platform/display/text.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fg {

struct AlertInfo {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class Alerts {
public:
    using Callback = std::function<void(int button)>;
    // The button that Space and Enter choose, drawn in bold: the first, which never ends the
    // game or leaves the screen ("No", "OK").
    static constexpr int default_button = 1;
    Alerts(Stage& stage, TextMeasure& measure, double content_width, double content_height);

    // Returns the alert's number, for cancel().
    int show(AlertInfo info, Callback on_choice);
    // Closes the alert without calling its callback; nothing happens when it is no longer open.
    void cancel(int alert);
    // Chooses button `button` (from 1) of the topmost alert; false when none is open or
    // the button does not exist.
    bool choose(int button);
    const AlertInfo* open_alert() const;
    // Whether the alert of that number is still open.
    bool is_open(int alert) const;

private:
    struct Open {
        int number;
        AlertInfo info;
        Callback on_choice;
        std::shared_ptr<Group> view;
    };
    std::shared_ptr<Group> build(const AlertInfo& info, int number);
    void close(std::size_t index);

    Stage& m_stage;
    TextMeasure& m_measure;
    double m_width, m_height;
    std::vector<Open> m_open;
    int m_next = 1;
};

} // namespace fg
