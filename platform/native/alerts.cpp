/*
 * Stacks modal alerts in the stage's alerts layer, with the last entry of m_open as the topmost.
 * show() builds a view, inserts it and records it with its texts and callback. A button release
 * and a direct call to choose() take the same path, which closes the topmost alert and then
 * reports the button; cancel() closes without a report. Alerts are known by a running number,
 * because places in m_open shift when an earlier alert closes.
 */
#include "platform/native/alerts.hpp"

#include "platform/display/shapes.hpp"
#include "platform/native/wrap_lines.hpp"
#include "platform/widgets/button.hpp"

#include <algorithm>

namespace fg {

Alerts::Alerts(Stage& stage, TextMeasure& measure, double content_width, double content_height)
    : m_stage(stage), m_measure(measure), m_width(content_width), m_height(content_height)
{
}

std::shared_ptr<Group> Alerts::build(const AlertInfo& info, int number)
{
    auto view = std::make_shared<Group>();
    auto shade = view->insert(std::make_shared<RectShape>(m_width, m_height));
    shade->anchor_x = shade->anchor_y = 0;
    shade->fill = Color{0, 0, 0, 0.45};
    // Claims the touches that miss the buttons, so nothing beneath the alert gets them.
    shade->on_touch = [](const TouchEvent&) { return true; };

    // A long message wraps, and the panel grows to keep it between the title and the buttons.
    const double panel_w = m_width * 0.5;
    const FontSpec message_font{"MyriadPro-Semibold", 11};
    const double line_h = message_font.size * 1.2;
    const auto lines = wrap_lines(m_measure, info.message, message_font, panel_w * 0.9);
    const double block = line_h * double(lines.size());
    // The title sits 0.3 of the height above the centre and the message block 0.08, which leaves
    // 0.22 for half the block plus 10 units of air. Ten lines of 13.2 make a block of 132, so the
    // panel needs (66 + 10) / 0.22, about 345.
    const double panel_h = std::max(m_height * 0.42, (block / 2 + 10) / 0.22);
    const double cx = m_width / 2, cy = m_height / 2;
    auto panel = view->insert(std::make_shared<RectShape>(panel_w, panel_h, 10));
    panel->x = cx;
    panel->y = cy;
    panel->fill = Fill{Color::rgb(250, 248, 252, 0.97), Color::rgb(232, 226, 240, 0.97)};

    auto title = view->insert(std::make_shared<Text>(m_measure, info.title, FontSpec{"MyriadPro-Black", 15},
                                                     Color::rgb(20, 16, 28)));
    title->x = cx;
    title->y = cy - panel_h * 0.3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = view->insert(std::make_shared<Text>(m_measure, lines[i], message_font, Color::rgb(40, 34, 52)));
        line->x = cx;
        line->y = cy - panel_h * 0.08 - block / 2 + line_h * (double(i) + 0.5);
    }

    // An alert may come without buttons; the 1 keeps the division below defined.
    const auto count = std::max<std::size_t>(1, info.buttons.size());
    const double button_w = panel_w / double(count);
    for (std::size_t i = 0; i < info.buttons.size(); ++i) {
        Button::Look look;
        look.fill = Color{1, 1, 1, 0};
        look.pressed_fill = Color::rgb(210, 200, 225);
        look.label = info.buttons[i];
        look.font = FontSpec{i + 1 == default_button ? "MyriadPro-Black" : "MyriadPro-Semibold", 13};
        look.label_fill = Color::rgb(10, 96, 255);
        auto button = view->insert(std::make_shared<Button>(m_measure, button_w, panel_h * 0.26, look));
        button->id = "alertbutton" + std::to_string(i + 1);
        button->x = cx - panel_w / 2 + button_w * (double(i) + 0.5);
        button->y = cy + panel_h / 2 - panel_h * 0.13;
        // The press counts only while this alert is topmost, since choose() answers the topmost
        // one. The loop must end right after that call, because choose() has changed m_open.
        button->on_release = [this, number, i] {
            for (std::size_t k = 0; k < m_open.size(); ++k)
                if (m_open[k].number == number && k + 1 == m_open.size()) {
                    choose(static_cast<int>(i) + 1);
                    return;
                }
        };
    }
    auto rule = view->insert(std::make_shared<RectShape>(panel_w, 0.6));
    rule->x = cx;
    rule->y = cy + panel_h / 2 - panel_h * 0.26;
    rule->fill = Color::rgb(190, 182, 204);
    return view;
}

int Alerts::show(AlertInfo info, Callback on_choice)
{
    const int number = m_next++;
    auto view = build(info, number);
    m_stage.alerts().insert(view);
    m_open.push_back({number, std::move(info), std::move(on_choice), view});
    return number;
}

void Alerts::close(std::size_t index)
{
    m_open[index].view->remove_self();
    m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(index));
}

void Alerts::cancel(int alert)
{
    for (std::size_t i = 0; i < m_open.size(); ++i)
        if (m_open[i].number == alert) {
            close(i);
            return;
        }
}

bool Alerts::choose(int button)
{
    if (m_open.empty())
        return false;
    Open& top = m_open.back();
    if (button < 1 || button > static_cast<int>(top.info.buttons.size()))
        return false;
    // Moved out first, since close() destroys the entry `top` refers to. The alert is gone before
    // the callback runs, so the callback may show another.
    auto callback = std::move(top.on_choice);
    close(m_open.size() - 1);
    if (callback)
        callback(button);
    return true;
}

// Points into m_open, so use the result before the next show(), cancel() or choose().
const AlertInfo* Alerts::open_alert() const { return m_open.empty() ? nullptr : &m_open.back().info; }

bool Alerts::is_open(int alert) const
{
    return std::any_of(m_open.begin(), m_open.end(), [alert](const Open& open) { return open.number == alert; });
}

} // namespace fg
