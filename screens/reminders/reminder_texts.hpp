// The texts a bonus reminder may carry. One is drawn per run, so every reminder of a run
// reads the same; "Your Bonus is Ready!" is listed twice and comes twice as often.
#pragma once
#include "platform/core/random_source.hpp"

#include <array>
#include <string>

namespace fg {

const std::array<std::string, 6>& reminder_texts();
std::string draw_reminder_text(RandomSource& random);

} // namespace fg
