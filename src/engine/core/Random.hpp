// The run's one random source. Seeded once per run (--seed); every random draw of the game
// goes through it, so the same seed and the same inputs give the same match.
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"

namespace sf {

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
