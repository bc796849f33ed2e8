#include "machine/reels/randomize.hpp"

namespace fg::reels {

// Through a lambda so that the template's callable form is taken, not this overload again.
ResultCells randomize(RandomSource& random) {
    return randomize([&random](int lo, int hi) { return random.uniform(lo, hi); });
}

BlurStrips randomrandomize(RandomSource& random) {
    return randomrandomize([&random](int lo, int hi) { return random.uniform(lo, hi); });
}

} // namespace fg::reels
