// Credits added or taken in steps every 4 ms, the displays following each step, and the
// credits that a pull has drawn and still owes. Runs and claims belong to no screen, so
// leaving a scene loses no credit; when the app is suspended or ends, or playerscores is
// reloaded, `settle` books what is still due at once so that the save that follows has it.
//
// A claim is counted in `playerscores.owedcredits` from the moment it is drawn, and every
// credit paid out of it moves from there to `totalcredits`. A debit is the other way round:
// `totalcredits` loses the whole amount at once and only the display follows in steps. So a
// save at any instant holds the balance after every debit begun, plus what is still owed,
// never a credit twice.
#pragma once
#include "app/stores/records.hpp"
#include "platform/core/event_loop.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fg {

class CreditRuns {
public:
    static constexpr std::int64_t step_ms = 4;

    struct Claim {
        std::int64_t remaining = 0; // still owed, 0 once paid or settled
        bool settled = false;       // booked at once by `settle`; later payments are only shown
    };
    using ClaimHandle = std::shared_ptr<Claim>;

    CreditRuns(EventLoop& loop, PlayerScores& playerscores) : m_loop(loop), m_scores(playerscores) {}
    // Adds `total` to `totalcredits` in steps of at most `step`, the first at once and one
    // more every 4 ms; a last, smaller step adds any remainder. A run out of a claim pays
    // only what the claim still owes. A negative total is taken from `totalcredits` at once
    // and shown taken in the same steps.
    void run(std::int64_t total, std::int64_t step, std::function<void()> after_each, ClaimHandle from = {});
    // The player is owed `amount` from now on.
    ClaimHandle owe(std::int64_t amount);
    // A claim not yet settled now owes `amount` (the result measured again when it is paid).
    void reowe(const ClaimHandle& claim, std::int64_t amount);
    // Pays up to `amount` of the claim at once.
    void pay(Claim& claim, std::int64_t amount);
    // Books every step and every claim still due at once and drops the rest of the runs.
    void settle();
    // Something is still to be booked or shown.
    bool running() const;
    // The balance as the credit displays show it: `totalcredits` with the steps of a debit
    // not yet shown given back.
    std::int64_t shown_credits() const;

private:
    struct Run {
        std::int64_t remaining = 0; // signed, still to book (a debit: still to show)
        bool booked = false;        // a debit, already taken from totalcredits
        std::int64_t step = 0;
        std::function<void()> after_each;
        TimerHandle timer;
        ClaimHandle from;
    };
    void book_step(Run& run);
    void book(std::int64_t amount, Claim* from);

    EventLoop& m_loop;
    PlayerScores& m_scores;
    std::vector<std::shared_ptr<Run>> m_runs;
    std::vector<ClaimHandle> m_claims;
};

} // namespace fg
