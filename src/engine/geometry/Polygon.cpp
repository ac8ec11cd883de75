/*
 * Tidies point loops, measures them and cuts them into triangles. The public functions share no
 * state and do not call each other, so the caller sets the order: CleanLoop shortens the vector in
 * place, while the indices EarClip gives out refer to the loop as it was passed, so cleaning has
 * to come first. EarClip works on a ring of indices, takes one corner off per pass and leaves the
 * points alone.
 */
#include "engine/geometry/Polygon.hpp"

#include <cmath>
#include <numeric>

namespace sf {

namespace {

constexpr float kSamePoint = 1e-6f;

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inclusive of the edges: a point on the edge of an ear would be cut off with it.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

void CleanLoop(std::vector<Vec2>& loop) {
    size_t out = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        // Compares with the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has drifted far enough.
        if (out > 0 && (loop[i] - loop[out - 1]).sqrMagnitude() <= kSamePoint * kSamePoint)
            continue;
        loop[out++] = loop[i];
    }
    loop.resize(out);
    while (loop.size() > 1 &&
           (loop.back() - loop.front()).sqrMagnitude() <= kSamePoint * kSamePoint)
        loop.pop_back();
}

float SignedArea2(const std::vector<Vec2>& loop) {
    float a = 0;
    // The unit square (0,0), (1,0), (1,1), (0,1) adds 0, 1, 1 and 0, giving 2. An empty loop gives
    // 0.
    for (size_t i = 0, n = loop.size(); i < n; ++i)
        a += Cross(loop[i], loop[(i + 1) % n]);
    return a;
}

bool IsConvex(const std::vector<Vec2>& p) {
    if (p.size() < 3) return false;
    float sign = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f) continue;
        // The first corner that is not flat sets the direction for the rest.
        if (sign == 0) sign = c;
        if (sign * c < 0) return false;
    }
    return true;
}

bool EarClip(const std::vector<Vec2>& loop, std::vector<int>& out) {
    if (loop.size() < 3) return false;
    std::vector<int> ring(loop.size());
    std::iota(ring.begin(), ring.end(), 0);
    // Collinear tolerance scaled to the polygon's size.
    float extent = 0;
    for (Vec2 p : loop)
        extent = std::fmax(extent, std::fmax(std::fabs(p.x), std::fabs(p.y)));
    // Cross products grow with the square of the size: an extent of 100 gives about 0.001. The
    // small addend keeps eps above zero when every point is at the origin.
    const float eps = 1e-7f * (extent * extent + 1e-6f);
    bool simple = true;

    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t k = 0; k < n && !clipped; ++k) {
            int ia = ring[(k + n - 1) % n], ib = ring[k], ic = ring[(k + 1) % n];
            Vec2 a = loop[ia], b = loop[ib], c = loop[ic];
            if (Cross(b - a, c - b) <= eps) continue;  // reflex or flat corner
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                int ij = ring[j];
                if (ij == ia || ij == ib || ij == ic) continue;
                Vec2 p = loop[ij];
                // Another copy of a corner would count as inside, since InTriangle includes the
                // edges, and block the ear.
                if (p == a || p == b || p == c) continue;
                blocked = InTriangle(p, a, b, c);
            }
            if (blocked) continue;
            out.push_back(ia), out.push_back(ib), out.push_back(ic);
            ring.erase(ring.begin() + static_cast<long>(k));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a flat corner if there is one, else the loop crosses itself.
        bool dropped = false;
        for (size_t k = 0; k < n && !dropped; ++k) {
            Vec2 a = loop[ring[(k + n - 1) % n]], b = loop[ring[k]], c = loop[ring[(k + 1) % n]];
            if (std::fabs(Cross(b - a, c - b)) <= eps) {
                ring.erase(ring.begin() + static_cast<long>(k));
                dropped = true;
            }
        }
        if (dropped) continue;
        simple = false;
        // Four corners left give ring positions (0,1,2) and (0,2,3); triangles cut earlier stay in
        // `out`.
        for (size_t k = 1; k + 1 < ring.size(); ++k)
            out.push_back(ring[0]), out.push_back(ring[k]), out.push_back(ring[k + 1]);
        return simple;
    }
    // A flat last triangle is left out, but the result is still true.
    if (ring.size() == 3) {
        Vec2 a = loop[ring[0]], b = loop[ring[1]], c = loop[ring[2]];
        if (std::fabs(Cross(b - a, c - b)) > eps)
            out.push_back(ring[0]), out.push_back(ring[1]), out.push_back(ring[2]);
    }
    return simple;
}

}  // namespace sf
