#include "app/credits/credit_runs.hpp"

#include <algorithm>

namespace fg {

void CreditRuns::book_step(Run& run)
{
    const std::int64_t amount = std::min(run.step, run.remaining < 0 ? -run.remaining : run.remaining);
    const std::int64_t signed_amount = run.remaining < 0 ? -amount : amount;
    m_scores.totalcredits += signed_amount;
    run.remaining -= signed_amount;
    if (run.after_each)
        run.after_each();
}

void CreditRuns::run(std::int64_t total, std::int64_t step, std::function<void()> after_each)
{
    if (total == 0 || step <= 0)
        return;
    std::erase_if(m_runs, [](const auto& r) { return r->remaining == 0; });
    auto run = std::make_shared<Run>();
    run->remaining = total;
    run->step = step;
    run->after_each = std::move(after_each);
    book_step(*run);
    const std::int64_t left = run->remaining < 0 ? -run->remaining : run->remaining;
    if (left == 0)
        return;
    const auto steps = static_cast<int>((left + step - 1) / step);
    run->timer = m_loop.timers().add(step_ms, [this, weak = std::weak_ptr<Run>(run)](int) {
        if (auto r = weak.lock(); r && r->remaining != 0)
            book_step(*r);
    }, steps);
    m_runs.push_back(std::move(run));
}

void CreditRuns::settle()
{
    for (auto& run : m_runs) {
        run->timer.cancel();
        if (run->remaining == 0)
            continue;
        m_scores.totalcredits += run->remaining;
        run->remaining = 0;
        if (run->after_each)
            run->after_each();
    }
    m_runs.clear();
}

bool CreditRuns::running() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const auto& r) { return r->remaining != 0; });
}

} // namespace fg
