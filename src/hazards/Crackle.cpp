/*
 * Draws a jagged line between two points and redraws it whenever enough frame time has passed. The
 * offsets come from a private generator, so the same seed gives the same sequence of shapes.
 */
#include "hazards/Crackle.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void Crackle::OnStart() {
    line_ = gameObject().get<LineStrip>();
    if (points < 2) points = 2;
    if (line_) line_->setPointCount(points);
    // A seed of 0 is replaced by 1. The state must be set before the first `reroll`, which draws
    // from it.
    state_ = seed ? static_cast<uint32_t>(seed) : 1u;
    reroll();
}

// Unsigned overflow wraps by design. The weak low 8 bits are dropped, leaving 24 bits that scale
// to -1 up to just under 1: 4194304 / 8388608 - 1 = -0.5.
float Crackle::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Crackle::reroll() {
    if (!line_) return;
    Vec2 d = to - from;
    Vec2 side = Vec2(-d.y, d.x).normalized();
    int n = line_->pointCount();
    for (int i = 0; i < n; ++i) {
        float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        // The ends stay on their posts; the middle jumps the most.
        float reach = (i == 0 || i == n - 1) ? 0 : amplitude * (1 - (2 * f - 1) * (2 * f - 1));
        // With 9 points and amplitude 0.3, point 2 has f = 0.25 and may move 0.3 * 0.75 = 0.225
        // sideways. The ends draw a number too, though their reach is 0.
        Vec2 p = from + d * f + side * (reach * next());
        line_->setPoint(i, {p.x, p.y, 0});
    }
}

void Crackle::FrameTick() {
    t_ += world().clock().frameDelta;
    if (t_ < interval) return;
    // Leftover time is dropped, so a long frame gives one new shape, not several.
    t_ = 0;
    reroll();
}

void Crackle::Describe(TypeBuilder<Crackle>& t) {
    t.field("from", &Crackle::from, "one end of the arc, in the object's frame")
        .field("to", &Crackle::to, "the other end")
        .field("points", &Crackle::points, "points of the zigzag")
        .field("amplitude", &Crackle::amplitude, "largest sideways jump of a point, units")
        .field("interval", &Crackle::interval, "seconds between two zigzags")
        .field("seed", &Crackle::seed, "start of the arc's own random sequence");
}

}  // namespace game
