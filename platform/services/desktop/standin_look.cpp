#include "platform/services/desktop/standin_look.hpp"

#include <sstream>

namespace fg::standin {

Card make_card(TextMeasure& measure, double content_w, double content_h, double card_w, double card_h,
               const std::string& title, Color shade)
{
    // The card sits in the middle of the content: 320 by 480 with a card height of 200 gives cx
    // 160, cy 240 and top() 140, so the title lands at y 160.
    Card card{std::make_shared<Group>(), content_w / 2, content_h / 2, card_w, card_h};
    auto backdrop = card.view->insert(std::make_shared<RectShape>(content_w, content_h));
    backdrop->anchor_x = backdrop->anchor_y = 0;
    backdrop->fill = shade;
    // Modal, as the native forms are: nothing of the game beneath can be touched.
    backdrop->on_touch = [](const TouchEvent&) { return true; };

    auto frame = card.view->insert(std::make_shared<RectShape>(card_w, card_h, 12));
    frame->x = card.cx;
    frame->y = card.cy;
    frame->fill = Fill{light_plum, plum};
    frame->stroke = gold;
    frame->stroke_width = 3;
    add_label(*card.view, measure, title, 16, Fill{pale_gold, gold}, card.cx, card.top() + 20, "MyriadPro-Black");
    return card;
}

std::shared_ptr<Text> add_label(Group& group, TextMeasure& measure, const std::string& text, double size,
                                Fill fill, double x, double y, const std::string& font)
{
    auto label = group.insert(std::make_shared<Text>(measure, text, FontSpec{font, size}, fill));
    label->x = x;
    label->y = y;
    return label;
}

std::shared_ptr<Button> add_button(Group& group, TextMeasure& measure, const std::string& id,
                                   const std::string& label, double x, double y, double w, double h,
                                   std::function<void()> on_release)
{
    Button::Look look;
    look.fill = Fill{pale_gold, gold};
    look.pressed_fill = Fill{gold, Color::rgb(180, 130, 40)};
    look.stroke = Color::rgb(120, 70, 20);
    look.stroke_width = 1;
    // Corner radius and font size follow the height: a button 30 high gets 10 and 15.
    look.corner_radius = h / 3;
    look.label = label;
    look.font = FontSpec{"MyriadPro-Black", h * 0.5};
    look.label_fill = deep_plum;
    auto button = group.insert(std::make_shared<Button>(measure, w, h, look));
    button->id = id;
    button->x = x;
    button->y = y;
    button->on_release = std::move(on_release);
    return button;
}

std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, const FontSpec& font,
                              double max_width, std::size_t max_lines)
{
    std::vector<std::string> lines;
    // Extraction splits at any whitespace, so line breaks and repeated spaces in the text are
    // lost, and blank text gives no lines.
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // An empty line takes its word unmeasured; otherwise a word wider than max_width would
        // push an empty line first.
        if (line.empty() || measure.measure(longer, font).x <= max_width) {
            line = longer;
            continue;
        }
        lines.push_back(line);
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    // A max_lines of 0 means no limit. With 3, five lines become three and the third gets the
    // dots, while exactly three stay unchanged.
    if (max_lines > 0 && lines.size() > max_lines) {
        lines.resize(max_lines);
        lines.back() += "...";
    }
    return lines;
}

std::string html_text(const std::string& html)
{
    std::string text;
    bool in_tag = false;
    for (char c : html) {
        if (c == '<')
            in_tag = true;
        else if (c == '>')
            in_tag = false;
        else if (!in_tag)
            text += c;
    }
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as "&lt;", not
    // "<". Decoding after the tags are dropped keeps a written "&lt;b&gt;" as visible text.
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

} // namespace fg::standin
