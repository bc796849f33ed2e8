// The main menu's display objects, built in their drawing order from the bottom: the
// backdrop and title, the bonus button with its rising amount under the bottom bar, the
// credits and level, the three menu buttons, the turning logo with the bonus labels over
// it, and the Facebook share button with its label.
#pragma once
#include "app/game.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/button.hpp"

#include <memory>

namespace fg {

struct MenuView {
    std::shared_ptr<Button> bonus;
    std::shared_ptr<Text> bonusamounttext;
    std::shared_ptr<Text> credits;
    std::shared_ptr<Button> buy;
    std::shared_ptr<Image> levelbar;
    std::shared_ptr<Button> play;
    std::shared_ptr<Button> highscores;
    std::shared_ptr<Button> achievements;
    std::shared_ptr<Text> levelnumber;
    std::shared_ptr<Image> logo;
    std::shared_ptr<Button> options;
    std::shared_ptr<Text> bonustitle;
    std::shared_ptr<Text> bonuslabel;
    std::shared_ptr<Button> facebook;
    std::shared_ptr<Text> sharelabel;

    explicit operator bool() const { return bonus != nullptr; }
};

// Where the bonus amount rests (under the bar) and where it rises to, as fractions of _H.
inline constexpr double bonus_amount_rest_y = 0.945;
inline constexpr double bonus_amount_risen_y = 0.85;
// The level bar's full width, as a fraction of _H.
inline constexpr double level_bar_width = 0.36;

// The bar's width for a level progress; a document's stray value draws no bar outside the frame.
inline double level_bar_length(double H, double levelprogress)
{
    return level_bar_width * H * (levelprogress > 0 ? (levelprogress < 1 ? levelprogress : 1) : 0);
}

// Builds every element into `view` from the records of this moment (credits, level and
// level progress); the buttons are left without handlers.
MenuView build_menu_view(Game& game, Group& view);

} // namespace fg
