// The one seedable source of uniform whole numbers in a closed range.
#pragma once
#include <cstdint>
#include <random>

namespace fg {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform whole number from lo to hi, both included.
    virtual int uniform(int lo, int hi) = 0;
    virtual void seed(std::uint64_t seed) = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    int uniform(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    void seed(std::uint64_t seed) override { m_engine.seed(seed); }

private:
    std::mt19937_64 m_engine;
};

} // namespace fg
