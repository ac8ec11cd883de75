/*
 * Computes the points of a line strip each frame, in one of two ways. Without links, simulate
 * moves a chain of points by their own inertia and gravity, then pulls neighbours together until
 * the rope fits its length; with links, drawThroughLinks lays the points on a curve and no motion
 * is kept. pos_ holds the result in both cases and is copied to the strip in world coordinates.
 * OnStart must have sized pos_ before a frame can draw.
 */
#include "weapons/RopeLine.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

namespace {
// An end without an object falls back to the line's own position, so the line can still be drawn.
Vec2 EndOf(const Ref<GameObject>& o, Vec2 offset, Vec2 fallback) {
    const GameObject* g = o.get();
    return g ? g->transformPoint(offset) : fallback;
}
// Catmull-Rom between p1 and p2.
Vec2 Spline(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // The curve passes through its knots: t = 0 gives p1 and t = 1 gives p2. p0 and p3 only shape
    // the slope there.
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}
}  // namespace

void RopeLine::OnStart() {
    line_ = gameObject().get<LineStrip>();
    // At least two points, as the code below divides by the point count less one.
    if (points < 2) points = 2;
    if (line_) {
        line_->useWorldSpace = true;
        line_->setPointCount(points);
    }
    pos_.assign(static_cast<size_t>(points), Vec2{});
    prev_ = pos_;
    knots_.reserve(links.size() + 4);
    // The first layout waits for simulate, which puts the points on a straight line between the
    // ends as they are then. Without it the chain would swing in from the origin.
    settle_ = true;
}

Vec2 RopeLine::fromPoint() const {
    return EndOf(from, fromOffset, gameObject().position().xy());
}

Vec2 RopeLine::toPoint() const {
    return EndOf(to, toOffset, gameObject().position().xy());
}

void RopeLine::simulate(float dt) {
    const size_t n = pos_.size();
    const Vec2 a = fromPoint(), b = toPoint();
    if (settle_) {
        for (size_t i = 0; i < n; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(n - 1);
            pos_[i] = prev_[i] = a + (b - a) * f;
        }
        settle_ = false;
    }
    // No speed is stored: a point's last displacement, pos_ less prev_, serves as its speed, so
    // gravity enters as a displacement too, times dt squared.
    const Vec2 g{0, -gravity * dt * dt};
    for (size_t i = 1; i + 1 < n; ++i) {
        Vec2 v = (pos_[i] - prev_[i]) * damping;
        prev_[i] = pos_[i];
        pos_[i] += v + g;
    }
    // The rope never stretches: with the ends as far apart as its length it lies straight.
    const float span = (b - a).magnitude();
    // With a slack of 0.1 and a span of 5 the length becomes 5.5, so such a line keeps its sag at
    // any distance.
    if (slack > 0) length = span * (1 + slack);  // a line paid out as the end flies off
    if (span >= length) {
        for (size_t i = 0; i < n; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(n - 1);
            // The old position is kept so that points pulled straight still carry their motion
            // when the rope goes slack again.
            prev_[i] = pos_[i];
            pos_[i] = a + (b - a) * f;
        }
        return;
    }
    const float segment = length / static_cast<float>(n - 1);
    // Correcting one segment disturbs the next, so the pass is repeated to bring them all near the
    // limit.
    for (int k = 0; k < 6; ++k) {
        pos_[0] = a;
        pos_[n - 1] = b;
        for (size_t i = 0; i + 1 < n; ++i) {
            Vec2 d = pos_[i + 1] - pos_[i];
            float m = d.magnitude();
            // Only segments that are too long are pulled in; shorter ones may fold, as in a rope.
            // The second test avoids dividing by a length near zero.
            if (m <= segment || m < 1e-6f) continue;
            Vec2 fix = d * ((m - segment) / m);
            // The ends are held by their objects, so beside an end the inner point takes the whole
            // correction; elsewhere it is shared equally.
            if (i == 0) {
                pos_[i + 1] -= fix;
            } else if (i + 1 == n - 1) {
                pos_[i] += fix;
            } else {
                pos_[i] += fix * 0.5f;
                pos_[i + 1] -= fix * 0.5f;
            }
        }
    }
    pos_[0] = a;
    pos_[n - 1] = b;
}

void RopeLine::drawThroughLinks() {
    knots_.clear();
    knots_.push_back(fromPoint());
    // Missing links are skipped. The two ends are added regardless, so there are always two knots
    // or more.
    for (const auto& l : links)
        if (const GameObject* g = l.get()) knots_.push_back(g->position().xy());
    knots_.push_back(toPoint());
    const size_t k = knots_.size();
    const size_t n = pos_.size();
    for (size_t i = 0; i < n; ++i) {
        // With 4 knots and 14 points, point 5 gives u = 1.15: segment 1, t = 0.15. The last point
        // gives u = 3, and the cap on s keeps it in segment 2 with t = 1.
        float u = static_cast<float>(i) / static_cast<float>(n - 1) * static_cast<float>(k - 1);
        size_t s = std::min(static_cast<size_t>(u), k - 2);
        float t = u - static_cast<float>(s);
        // The first and last segments lack an outer neighbour, so the end knot is used twice.
        Vec2 p0 = knots_[s > 0 ? s - 1 : 0], p1 = knots_[s], p2 = knots_[s + 1];
        Vec2 p3 = knots_[s + 2 < k ? s + 2 : k - 1];
        pos_[i] = Spline(p0, p1, p2, p3, t);
    }
}

void RopeLine::LateFrameTick() {
    if (!line_ || pos_.size() < 2) return;
    if (!links.empty()) {
        drawThroughLinks();
    } else {
        // Fixed steps of at most 1/60 s keep the chain steady whatever the frame rate.
        float dt = std::min(world().clock().frameDelta, 0.1f);
        // A frame of 0.025 s gives 1.5 + 0.999, cut to 2 steps of 0.0125 s. The cap of 0.1 s above
        // limits a long frame to 6 steps.
        int steps = std::max(1, static_cast<int>(dt * 60 + 0.999f));
        for (int s = 0; s < steps; ++s)
            simulate(dt / static_cast<float>(steps));
    }
    for (size_t i = 0; i < pos_.size(); ++i)
        line_->setPoint(static_cast<int>(i), {pos_[i].x, pos_[i].y, 0});
}

void RopeLine::Describe(TypeBuilder<RopeLine>& t) {
    t.field("from", &RopeLine::from, "one end of the line")
        .field("to", &RopeLine::to, "the other end")
        .field("fromOffset", &RopeLine::fromOffset, "the end's point in `from`'s frame")
        .field("toOffset", &RopeLine::toOffset, "the end's point in `to`'s frame")
        .field("links", &RopeLine::links, "objects the line runs through, in order")
        .field("length", &RopeLine::length, "slack length, units")
        .field("slack", &RopeLine::slack,
               "when above 0 the length follows the span, this share longer (a paid-out line)")
        .field("points", &RopeLine::points, "points of the line")
        .field("gravity", &RopeLine::gravity, "sag of a slack rope, units per second squared")
        .field("damping", &RopeLine::damping, "share of its speed a point keeps per step");
}

}  // namespace game
