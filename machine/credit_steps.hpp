// Credits taken or counted in by steps every 4 ms, the credit display following each one.
// The steps belong to no scene: a count-up still running when the machine is left goes on
// to its end, save included, so no credit due is lost.
#pragma once
#include "app/game.hpp"

#include <cstdint>
#include <functional>

namespace fg {

inline constexpr std::int64_t credit_step_ms = 4;

// Adds `total` to `totalcredits` (negative: takes it) in steps of at most `step`, the
// first at once and one more every 4 ms; a last, smaller step adds any remainder.
// `after_each` runs after every step.
void step_credits(Game& game, std::int64_t total, std::int64_t step, std::function<void()> after_each);

// The count-up of a win: small amounts by steps, saved once the steps are done; large ones
// at once and saved at once. `step_below` is the amount from which it is paid at once.
void count_in(Game& game, std::int64_t amount, std::int64_t step, std::int64_t pay_at_once_from,
              std::function<void()> after_each);

} // namespace fg
