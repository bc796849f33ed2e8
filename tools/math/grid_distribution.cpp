/*
 * Counts, in whole-number weights, how often each rule or combination of rules shows over the
 * grids of nine cells. cell_weights gives the symbol weights of one cell, line_distribution
 * multiplies three of them, and grid_distribution fixes five cells and sums the other four out
 * line by line. CountStates numbers the combinations, so the innermost loop adds to a vector slot.
 * Nothing is rounded: the total of 29^6 x 30^3 is about 1.6 x 10^13, well within 64 bits.
 */
#include "tools/math/grid_distribution.hpp"

#include <stdexcept>
#include <unordered_map>

#include "machine/reels/paylines.hpp"
#include "machine/reels/randomize.hpp"

namespace fg::math {
namespace {

using reels::LineRule;
using reels::Symbol;

// The enumeration below leans on the shape of the lines: the middle cell 5 and the corners 1, 3,
// 7, 9 fix lines 4 and 5, and then lines 1, 2 and 3 each depend on cells of their own only.
constexpr bool payline_is(std::size_t line, int c1, int c2, int c3) {
    return reels::paylines[line][0] == c1 && reels::paylines[line][1] == c2 && reels::paylines[line][2] == c3;
}
// Cells are numbered from 1. A change to the payline table stops the build here instead of
// yielding wrong weights.
static_assert(payline_is(0, 2, 5, 8) && payline_is(1, 1, 4, 7) && payline_is(2, 3, 6, 9) && payline_is(3, 1, 5, 9) &&
              payline_is(4, 3, 5, 7));

LineRule rule(Symbol a, Symbol b, Symbol c) { return reels::line_rule(a, b, c); }
std::size_t index(Symbol s) { return static_cast<std::size_t>(s); }

// Only the rules a line can still show, with their weights.
struct RuleWeight {
    LineRule rule;
    Weight weight;
};
using Sparse = std::vector<RuleWeight>;

// grid_distribution nests loops over three of these lists, so each dropped zero cuts a whole
// branch. An unplayed line shrinks to a single none entry that carries its full weight.
Sparse sparse(const std::array<Weight, reels::line_rule_count>& dense) {
    Sparse result;
    for (std::size_t r = 0; r < dense.size(); ++r)
        if (dense[r] != 0) result.push_back({static_cast<LineRule>(r), dense[r]});
    return result;
}

// Combinations of rule counts are numbered as they turn up; adding a line's rule moves along a
// table filled on first use.
class CountStates {
public:
    // Registers the empty combination first, so state 0 means that no rule has matched;
    // grid_distribution starts from it.
    CountStates() { id_of(RuleCounts{}); }

    // Returns the state with one more match of the rule. The order of adding does not matter,
    // because the number belongs to the counts and not to the path that led there.
    int add(int state, LineRule rule) {
        if (rule == LineRule::none) return state;
        const auto s = static_cast<std::size_t>(state), r = static_cast<std::size_t>(rule);
        // -1 marks a step not yet worked out; later calls are a plain table lookup.
        if (m_next[s][r] < 0) {
            RuleCounts counts = m_counts[s];
            ++counts[r];
            const int next = id_of(counts); // may grow m_next: index it again afterwards
            m_next[s][r] = next;
        }
        return m_next[s][r];
    }
    std::size_t size() const { return m_counts.size(); }
    const RuleCounts& counts(std::size_t state) const { return m_counts[state]; }

private:
    int id_of(const RuleCounts& counts) {
        std::uint64_t key = 0;
        // Each count becomes one octal digit: 0, 2, 1 gives 2 x 8 + 1 = 17. A digit holds up to 7
        // and at most five lines are played, so counts do not spill into each other; 64 bits have
        // room for 21 such digits.
        for (std::uint8_t c : counts) key = key * 8 + c;
        // The new number is the size of m_counts before the push, so m_counts and m_next must grow
        // together for it to index both.
        auto [it, added] = m_index.try_emplace(key, static_cast<int>(m_counts.size()));
        if (added) {
            m_counts.push_back(counts);
            std::array<int, reels::line_rule_count> none;
            none.fill(-1);
            m_next.push_back(none);
        }
        return it->second;
    }
    std::vector<RuleCounts> m_counts;
    std::vector<std::array<int, reels::line_rule_count>> m_next;
    std::unordered_map<std::uint64_t, int> m_index;
};

} // namespace

SymbolWeights cell_weights(int reel) {
    SymbolWeights weights{};
    for (int frame = reels::first_reel_frame; frame <= reels::last_reel_frame; ++frame) {
        if (reel < 3 && frame == reels::bonus_frame) continue; // drawn again on reels 1 and 2
        // One unit per frame, so a symbol shown by 4 frames weighs 4.
        ++weights[index(reels::symbol_of_frame(frame))];
    }
    return weights;
}

LineDistribution line_distribution() {
    const SymbolWeights w1 = cell_weights(1), w2 = cell_weights(2), w3 = cell_weights(3);
    LineDistribution result;
    for (Symbol a : reels::all_symbols)
        for (Symbol b : reels::all_symbols)
            for (Symbol c : reels::all_symbols) {
                // The cells are independent, so weights multiply: symbols weighing 2, 3 and 4 add
                // 24 out of 29 x 29 x 30 = 25230.
                const Weight w = w1[index(a)] * w2[index(b)] * w3[index(c)];
                result.weight[static_cast<std::size_t>(rule(a, b, c))] += w;
                result.total += w;
            }
    return result;
}

GridDistribution grid_distribution(int linesplayed) {
    if (linesplayed < 1 || linesplayed > reels::payline_count) throw std::invalid_argument("linesplayed out of 1..5");
    // Cells 1 to 6 lie on reels 1 and 2, which share the same weights; cells 7 to 9 lie on reel 3.
    const SymbolWeights w12 = cell_weights(1), w3 = cell_weights(3);
    const bool played[6] = {false, linesplayed >= 1, linesplayed >= 2, linesplayed >= 3, linesplayed >= 4,
                            linesplayed >= 5};

    // A line whose only free cells are summed out: its rules given the fixed cells. An unplayed
    // line still sums its free cells out, so that every grid keeps its weight.
    auto summed = [&](bool is_played, auto&& each_free) {
        std::array<Weight, reels::line_rule_count> dense{};
        each_free([&](LineRule r, Weight w) { dense[static_cast<std::size_t>(is_played ? r : LineRule::none)] += w; });
        return sparse(dense);
    };
    // Line 1 (cells 2, 5, 8) given cell 5.
    std::array<Sparse, reels::symbol_count> line1;
    for (Symbol s5 : reels::all_symbols)
        line1[index(s5)] = summed(played[1], [&](auto&& add) {
            for (Symbol s2 : reels::all_symbols)
                for (Symbol s8 : reels::all_symbols) add(rule(s2, s5, s8), w12[index(s2)] * w3[index(s8)]);
        });
    // Lines 2 (cells 1, 4, 7) and 3 (cells 3, 6, 9) given their corners.
    std::array<std::array<Sparse, reels::symbol_count>, reels::symbol_count> line2, line3;
    for (Symbol left : reels::all_symbols)
        for (Symbol right : reels::all_symbols) {
            auto middle = [&](bool is_played) {
                return summed(is_played, [&](auto&& add) {
                    // Only the middle cell's weight goes in here. The corners' weights enter once
                    // through the product in the main loop and would otherwise count twice.
                    for (Symbol m : reels::all_symbols) add(rule(left, m, right), w12[index(m)]);
                });
            };
            line2[index(left)][index(right)] = middle(played[2]);
            line3[index(left)][index(right)] = middle(played[3]);
        }

    CountStates states;
    std::vector<Weight> weight_of_state;
    auto credit = [&](int state, Weight w) {
        // State numbers appear while the loops run, so the vector grows on demand.
        if (weight_of_state.size() <= static_cast<std::size_t>(state)) weight_of_state.resize(static_cast<std::size_t>(state) + 1, 0);
        weight_of_state[static_cast<std::size_t>(state)] += w;
    };

    for (Symbol s1 : reels::all_symbols)
        for (Symbol s3 : reels::all_symbols)
            for (Symbol s5 : reels::all_symbols)
                for (Symbol s7 : reels::all_symbols)
                    for (Symbol s9 : reels::all_symbols) {
                        const Weight corners =
                            w12[index(s1)] * w12[index(s3)] * w12[index(s5)] * w3[index(s7)] * w3[index(s9)];
                        // A symbol the reel cannot show weighs 0. Skipping it also keeps
                        // CountStates from numbering combinations that no grid has.
                        if (corners == 0) continue;
                        int fixed = 0;
                        if (played[4]) fixed = states.add(fixed, rule(s1, s5, s9));
                        if (played[5]) fixed = states.add(fixed, rule(s3, s5, s7));
                        for (const RuleWeight& a : line1[index(s5)]) {
                            const int sa = states.add(fixed, a.rule);
                            for (const RuleWeight& b : line2[index(s1)][index(s7)]) {
                                const int sb = states.add(sa, b.rule);
                                for (const RuleWeight& c : line3[index(s3)][index(s9)])
                                    credit(states.add(sb, c.rule), corners * a.weight * b.weight * c.weight);
                            }
                        }
                    }

    GridDistribution result;
    result.linesplayed = linesplayed;
    for (std::size_t state = 0; state < weight_of_state.size(); ++state) {
        // A state may have been only a step towards a fuller combination and hold no weight of its
        // own.
        if (weight_of_state[state] == 0) continue;
        result.entries.push_back({states.counts(state), weight_of_state[state]});
        result.total += weight_of_state[state];
    }
    return result;
}

} // namespace fg::math
