#include "machine/credit_steps.hpp"

#include <algorithm>

namespace fg {

void step_credits(Game& game, std::int64_t total, std::int64_t step, std::function<void()> after_each)
{
    if (total == 0 || step <= 0)
        return;
    const std::int64_t sign = total < 0 ? -1 : 1;
    const std::int64_t amount = total * sign;
    const std::int64_t steps = (amount + step - 1) / step;
    auto apply = [&game, sign, amount, step, after_each](int index) {
        const std::int64_t done = std::int64_t(index - 1) * step;
        game.stores.playerscores.totalcredits += sign * std::min(step, amount - done);
        if (after_each)
            after_each();
    };
    apply(1);
    if (steps > 1)
        game.engine.loop().timers().add(credit_step_ms, [apply](int n) { apply(n + 1); }, static_cast<int>(steps - 1));
}

void count_in(Game& game, std::int64_t amount, std::int64_t step, std::int64_t pay_at_once_from,
              std::function<void()> after_each)
{
    if (amount <= 0) {
        game.stores.save_playerscores();
        return;
    }
    if (amount >= pay_at_once_from) {
        game.stores.playerscores.totalcredits += amount;
        if (after_each)
            after_each();
        game.stores.save_playerscores();
        return;
    }
    step_credits(game, amount, step, after_each);
    const std::int64_t save_after = credit_step_ms * amount / step;
    game.engine.loop().timers().add(std::max<std::int64_t>(1, save_after), [&game](int) { game.stores.save_playerscores(); });
}

} // namespace fg
