/*
 * Expands one 64-bit seed into four state words and draws every integer, float and point from
 * nextU32, so adding or reordering draws changes what later ones return.
 */
#include "engine/core/Random.hpp"

namespace sf {

namespace {
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_)
        s = SplitMix(x);
}

// xoshiro256**
uint32_t Random::nextU32() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return static_cast<uint32_t>(result >> 32);
}

int Random::rangeInt(int a, int b) {
    if (b < a) {
        int t = a;
        a = b;
        b = t;
    }
    // Needs 64 bits: the full int range has a span of 2^32.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = (0x100000000ull / span) * span;
    // A span of 6 gives limit 4294967292, so the top four values are redrawn; otherwise 0..3 would
    // come up slightly more often.
    uint64_t r;
    do {
        r = nextU32();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::rangeFloat(float a, float b) {
    // 24 random bits over [0, 1], both ends reachable.
    float t = static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{rangeFloat(-1, 1), rangeFloat(-1, 1)};
        // Drops the square's corners, so the number of draws varies.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace sf
