// The run's one random source. Seeded once per run (--seed); every random draw of the game
// goes through it, so the same seed and the same inputs give the same match.
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"

namespace sf {

// splitmix64: the next number of a small deterministic sequence whose whole state is `state`
// (it seeds the run's source; effects and sounds use it for their own noise).
inline uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t nextU32();
    // Integer in a..b, both included.
    int rangeInt(int a, int b);
    // Float in a..b, both included.
    float rangeFloat(float a, float b);
    float value01() { return rangeFloat(0.0f, 1.0f); }
    // A point inside the unit circle, uniform over its area.
    Vec2 insideUnitCircle();

  private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

}  // namespace sf
