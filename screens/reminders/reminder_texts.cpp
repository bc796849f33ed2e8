/*
 * Keeps the reminder texts in one static array and draws from it with the caller's random source.
 */
#include "screens/reminders/reminder_texts.hpp"

namespace fg {

const std::array<std::string, 6>& reminder_texts()
{
    static const std::array<std::string, 6> texts = {
        "Your Bonus is Ready!",       "Come Collect your Bonus and Let's Play!", "How about a trip to Vegas?",
        "Today is your Lucky Day!",   "Your Bonus is Ready!",                     "Feeling lucky? Your Bonus is Ready!",
    };
    return texts;
}

std::string draw_reminder_text(RandomSource& random)
{
    const auto& texts = reminder_texts();
    // With six texts the draw is asked for 1 to 6, and taking one away gives the index 0 to 5.
    return texts[static_cast<std::size_t>(random.uniform(1, static_cast<int>(texts.size())) - 1)];
}

} // namespace fg
