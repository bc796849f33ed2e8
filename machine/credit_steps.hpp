// The count-up of a win: small amounts by steps every 4 ms and saved once the steps are
// done, large ones at once and saved at once. Every credit comes out of the claim the
// pull made for it, so a claim already settled only shows the count.
#pragma once
#include "app/game.hpp"

#include <cstdint>
#include <functional>

namespace fg {

// Amounts from `pay_at_once_from` on are paid at once; smaller ones in steps of `step`.
void count_in(Game& game, const CreditRuns::ClaimHandle& claim, std::int64_t amount, std::int64_t step,
              std::int64_t pay_at_once_from, std::function<void()> after_each);

} // namespace fg
