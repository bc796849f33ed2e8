/*
 * Settles a win onto the credits, at once or by timed steps, with the scores saved on every path.
 */
#include "machine/credit_steps.hpp"

#include <algorithm>

namespace fg {

void count_in(Game& game, const CreditRuns::ClaimHandle& claim, std::int64_t amount, std::int64_t step,
              std::int64_t pay_at_once_from, std::function<void()> after_each)
{
    game.credits.reowe(claim, amount);
    if (amount <= 0) {
        game.stores.save_playerscores();
        return;
    }
    if (amount >= pay_at_once_from) {
        game.credits.pay(*claim, amount);
        if (after_each)
            after_each();
        game.stores.save_playerscores();
        return;
    }
    game.credits.run(amount, step, std::move(after_each), claim);
    // At 4 ms a step, 100 credits in steps of 5 take 20 steps, so the save falls due after 80 ms.
    const std::int64_t save_after = CreditRuns::step_ms * amount / step;
    game.engine.loop().timers().add(std::max<std::int64_t>(1, save_after), [&game](int) { game.stores.save_playerscores(); });
}

} // namespace fg
