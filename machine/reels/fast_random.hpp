// A small, fast generator for simulations and benchmarks of the reels: xoshiro256** seeded
// through splitmix64, with Lemire's bounded draw so every number of a range has the same chance.
// The game itself draws from fg::RandomSource.
#pragma once
#include <array>
#include <cstdint>

namespace fg::reels {

class FastRandom final {
public:
    explicit FastRandom(std::uint64_t seed) {
        for (std::uint64_t& word : m_state) word = splitmix64(seed);
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform from lo to hi, both included; the range may hold up to 2^32 numbers.
    int uniform(int lo, int hi) {
        const std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
        std::uint64_t product = static_cast<std::uint64_t>(next() >> 32) * range;
        if (static_cast<std::uint32_t>(product) < range) {
            // Reject the few low products that would favour some results over others.
            const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
            while (static_cast<std::uint32_t>(product) < threshold)
                product = static_cast<std::uint64_t>(next() >> 32) * range;
        }
        return static_cast<int>(lo + static_cast<std::int64_t>(product >> 32));
    }
    int operator()(int lo, int hi) { return uniform(lo, hi); }

    // Advances the seed and returns a well-mixed word: also used to derive independent seeds.
    static std::uint64_t splitmix64(std::uint64_t& seed) {
        std::uint64_t z = (seed += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> m_state{};
};

} // namespace fg::reels
