// The panel shared by the log-in and registration overlays: a row of label and text
// field per entry, a round "GO!" beside them, a message line below and a close button
// at the panel's top-right corner.
#pragma once
#include "app/game.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text_field.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fg {

struct AccountForm {
    std::vector<std::shared_ptr<TextField>> fields;
    std::shared_ptr<Button> go;
    std::shared_ptr<Text> message;
    std::shared_ptr<Button> close;
};

struct FormRow {
    std::string label; // "Username: "
    std::string id;    // the field's
    bool secure = false;
};

// `title` heads the panel ("Login", "Register").
AccountForm build_account_form(Game& game, Group& view, const std::string& title, const std::vector<FormRow>& rows);

// The message line shows a result: green for a success, red for a failure.
void show_message(Text& message, const std::string& words, bool success);
void hide_message(Text& message);

} // namespace fg
