/*
 * Moves credits into or out of the balance, at once or in timed steps, and keeps the amount owed
 * in line with it. Each change to `totalcredits` goes through book(), which also draws down a
 * claim when given one. run() makes the first step itself and leaves the others to a timer that
 * calls book_step, while settle() completes all runs and claims in one go.
 */
#include "app/credits/credit_runs.hpp"

#include <algorithm>

namespace fg {

void CreditRuns::book(std::int64_t amount, Claim* from)
{
    if (from) {
        // The claim is the cap: a step of 50 against a claim of 30 books 30, and a settled claim,
        // with 0 remaining, books nothing.
        amount = std::min(amount, from->remaining);
        from->remaining -= amount;
        // A whole record loaded meanwhile (a cloud copy) may not know of the claim.
        m_scores.owedcredits = std::max<std::int64_t>(0, m_scores.owedcredits - amount);
    }
    m_scores.totalcredits += amount;
}

void CreditRuns::book_step(Run& run)
{
    // The step is sized without the sign, which is put back below: -250 in steps of 100 goes -100,
    // -100, -50.
    const std::int64_t amount = std::min(run.step, run.remaining < 0 ? -run.remaining : run.remaining);
    const std::int64_t signed_amount = run.remaining < 0 ? -amount : amount;
    if (!run.booked)
        book(signed_amount, run.from.get());
    run.remaining -= signed_amount;
    // An emptied claim ends the run even if its own total was larger; timer calls still to come
    // find 0 and do nothing.
    if (run.from && run.from->remaining == 0)
        run.remaining = 0;
    if (run.after_each)
        run.after_each();
}

void CreditRuns::run(std::int64_t total, std::int64_t step, std::function<void()> after_each, ClaimHandle from)
{
    if (total == 0 || step <= 0)
        return;
    // Finished runs are swept here and not in their callbacks, so m_runs may hold some with 0
    // remaining.
    std::erase_if(m_runs, [](const auto& r) { return r->remaining == 0; });
    auto run = std::make_shared<Run>();
    run->remaining = total;
    run->step = step;
    run->after_each = std::move(after_each);
    run->from = std::move(from);
    if (total < 0 && !run->from) {
        book(total, nullptr);
        run->booked = true;
    }
    book_step(*run);
    const std::int64_t left = run->remaining < 0 ? -run->remaining : run->remaining;
    if (left == 0)
        return;
    // Rounded up so that a remainder gets its own step: 250 by 100 leaves 150 after the first
    // step, and (150 + 99) / 100 = 2.
    const auto steps = static_cast<int>((left + step - 1) / step);
    // Held weakly, so the callback does not keep a run alive that m_runs has dropped.
    run->timer = m_loop.timers().add(step_ms, [this, weak = std::weak_ptr<Run>(run)](int) {
        if (auto r = weak.lock(); r && r->remaining != 0)
            book_step(*r);
    }, steps);
    m_runs.push_back(std::move(run));
}

CreditRuns::ClaimHandle CreditRuns::owe(std::int64_t amount)
{
    std::erase_if(m_claims, [](const auto& c) { return c->remaining == 0; });
    auto claim = std::make_shared<Claim>();
    claim->remaining = std::max<std::int64_t>(0, amount);
    m_scores.owedcredits += claim->remaining;
    // A claim of 0 is returned untracked; reowe() lists it if it is given an amount later.
    if (claim->remaining > 0)
        m_claims.push_back(claim);
    return claim;
}

void CreditRuns::reowe(const ClaimHandle& claim, std::int64_t amount)
{
    if (claim->settled)
        return;
    amount = std::max<std::int64_t>(0, amount);
    // Shifts the total by the difference: with 500 owed, a claim going from 100 to 80 leaves 480.
    m_scores.owedcredits = std::max<std::int64_t>(0, m_scores.owedcredits + amount - claim->remaining);
    // owe() may have swept a claim that stood at 0, so it is listed again, but not twice. The test
    // needs the old amount and must precede the assignment.
    if (claim->remaining == 0 && std::find(m_claims.begin(), m_claims.end(), claim) == m_claims.end())
        m_claims.push_back(claim);
    claim->remaining = amount;
}

void CreditRuns::pay(Claim& claim, std::int64_t amount) { book(std::max<std::int64_t>(0, amount), &claim); }

void CreditRuns::settle()
{
    // Runs go before claims, because what they book shrinks their claims: a claim of 100 with 40
    // still to run gives 40 here and 60 below.
    for (auto& run : m_runs) {
        run->timer.cancel();
        if (run->remaining == 0)
            continue;
        if (!run->booked)
            book(run->remaining, run->from.get());
        run->remaining = 0;
        // The callback must not start a run, which would change m_runs under this loop.
        if (run->after_each)
            run->after_each();
    }
    m_runs.clear();
    for (auto& claim : m_claims) {
        book(claim->remaining, claim.get());
        claim->settled = true;
    }
    m_claims.clear();
}

bool CreditRuns::running() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const auto& r) { return r->remaining != 0; }) ||
           std::any_of(m_claims.begin(), m_claims.end(), [](const auto& c) { return c->remaining != 0; });
}

std::int64_t CreditRuns::shown_credits() const
{
    std::int64_t unshown = 0;
    // A debit's remaining is negative, so subtracting it gives credits back: 1000 less 250 with
    // 100 shown so far is 750 + 150 = 900.
    for (const auto& run : m_runs)
        if (run->booked)
            unshown -= run->remaining;
    return m_scores.totalcredits + unshown;
}

} // namespace fg
