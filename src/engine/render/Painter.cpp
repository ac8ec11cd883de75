/*
 * Turns shapes into vertices and indices of the draw list, in screen pixels. The drawing calls of
 * the painter first reject what is off screen or degenerate, then take the index of their first
 * vertex from begin and build their triangles relative to it. Soft edges are strips whose outer
 * vertices, a pixel further out, have alpha zero, so the colour fades across them. Opaque
 * interiors go into batches of their own, apart from anything that has to blend.
 */
#include "engine/render/Painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace sf {

namespace {

constexpr float kFringe = 1.0f;     // soft edge width, pixels
constexpr float kMinExtent = 1.0f;  // a mesh smaller than this each way is not drawn

void Grow(Vec2& lo, Vec2& hi, Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

Vec2 Perp(Vec2 d) {
    return {-d.y, d.x};
}

}  // namespace

// Uses the cofactors, which are the inverse transpose times the determinant, so nothing is
// divided. The sign undoes the reversal a mirroring map would cause, such as the y flip in View.
Vec2 Affine::normal(Vec2 n) const {
    float s = det() < 0 ? -1.0f : 1.0f;
    return Vec2{(d * n.x - c * n.y) * s, (-b * n.x + a * n.y) * s}.normalized();
}

Affine Affine::operator*(const Affine& in) const {
    return {a * in.a + b * in.c, a * in.b + b * in.d,        c * in.a + d * in.c,
            c * in.b + d * in.d, a * in.tx + b * in.ty + tx, c * in.tx + d * in.ty + ty};
}

// Scale acts first, then the rotation in degrees, then the translation.
Affine Affine::FromPose(const Pose2& p) {
    float r = p.rot * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {cs * p.scale.x, -sn * p.scale.y, sn * p.scale.x, cs * p.scale.y, p.pos.x, p.pos.y};
}

// With 100 pixels per unit, an 800 x 600 screen and centre (1, 2), tx is 400 - 100 = 300 and ty is
// 300 + 200 = 500, so the centre lands on (400, 300).
Affine Affine::View(Vec2 center, float ppu, Vec2 screen) {
    return {ppu, 0, 0, -ppu, screen.x * 0.5f - center.x * ppu, screen.y * 0.5f + center.y * ppu};
}

bool Painter::mesh(const Mesh& m, const Affine& A, Color tint) {
    if (m.vertices.empty() || m.indices.empty()) return false;
    // Written as a negation so that a NaN determinant is refused as well.
    if (!(std::fabs(A.det()) > 1e-12f) || tint.a <= 0) return false;
    // A broken index would make the back end refuse the whole batch: refuse the mesh alone.
    const int nverts = static_cast<int>(m.vertices.size());
    for (int i : m.indices)
        if (i < 0 || i >= nverts) {
            if (!warnedIndices_) LogError("a mesh with indices past its vertices is not drawn");
            warnedIndices_ = true;
            return false;
        }
    // All four corners are mapped, because under a rotation two opposite ones no longer bound the
    // box.
    Vec2 lo = A.apply(m.boundsMin), hi = lo;
    Grow(lo, hi, A.apply({m.boundsMax.x, m.boundsMin.y}));
    Grow(lo, hi, A.apply({m.boundsMin.x, m.boundsMax.y}));
    Grow(lo, hi, A.apply(m.boundsMax));
    const Vec2 margin{kFringe + 1, kFringe + 1};
    if (!visible(lo - margin, hi + margin)) return false;
    // Both sides must be under a pixel: a long, thin mesh is still drawn.
    if (hi.x - lo.x < kMinExtent && hi.y - lo.y < kMinExtent) return false;  // under a pixel

    // The vertices of all parts are written once, here; the batches opened below share them
    // through `base`.
    const int base = list_.begin(0);
    for (const ArtVertex& v : m.vertices) {
        Vec2 sp = A.apply(v.pos);
        list_.vertex(sp.x, sp.y, v.color * tint);
    }
    const int count = static_cast<int>(m.indices.size());
    auto triangles = [&](int first, int n, bool opaque) {
        list_.begin(0, opaque);
        // The part's range is clamped to the index array.
        for (int i = std::max(first, 0), end = std::min(first + n, count); i < end; ++i)
            list_.index(base + m.indices[static_cast<size_t>(i)]);
    };
    if (m.parts.empty()) {
        triangles(0, count, false);
        for (const auto& loop : m.outlines)
            fringe(loop, A, tint);
        return true;
    }
    // A translucent tint makes every part blend, whatever the part's own flag says.
    const bool solid = tint.a >= 1;
    const int loops = static_cast<int>(m.outlines.size());
    // Each part is finished, soft edge included, before the next one, so later primitives cover
    // the edges of earlier ones.
    for (const Mesh::Part& part : m.parts) {
        triangles(part.firstIndex, part.indexCount, solid && part.opaque);
        for (int o = std::max(part.firstOutline, 0),
                 end = std::min(part.firstOutline + part.outlineCount, loops);
             o < end; ++o)
            fringe(m.outlines[static_cast<size_t>(o)], A, tint);
    }
    return true;
}

// Each loop point gives two vertices: the even one on the edge, the odd one a pixel outward. The
// offset is added after the map, so the width does not change with zoom.
void Painter::fringe(const std::vector<Mesh::Edge>& loop, const Affine& A, Color tint) {
    const int n = static_cast<int>(loop.size());
    if (n < 2) return;
    const int base = list_.begin(0);
    for (const Mesh::Edge& e : loop) {
        Vec2 s = A.apply(e.p);
        Vec2 o = s + A.normal(e.normal) * kFringe;
        Color c = e.color * tint;
        list_.vertex(s.x, s.y, c);
        list_.vertex(o.x, o.y, c.withAlpha(0));
    }
    // Only the pieces that reach the screen (a large shape is often mostly off it).
    const DrawVertex* v = list_.vertices.data() + base;
    // `v` stays valid in this loop because quad appends indices only; adding a vertex here could
    // move the array.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        Vec2 lo{v[2 * i].x, v[2 * i].y}, hi = lo;
        for (int q : {2 * i + 1, 2 * j, 2 * j + 1})
            Grow(lo, hi, {v[q].x, v[q].y});
        if (visible(lo, hi))
            list_.quad(base + 2 * i, base + 2 * j, base + 2 * j + 1, base + 2 * i + 1);
    }
}

// Corners must run around the shape, since it is split into 0-1-2 and 0-2-3. A non-null `uv` needs
// four entries.
void Painter::quad(uint32_t texture, const Vec2 p[4], const Vec2* uv, Color tint) {
    Vec2 lo = p[0], hi = p[0];
    for (int i = 1; i < 4; ++i)
        Grow(lo, hi, p[i]);
    if (!visible(lo, hi) || tint.a <= 0) return;
    const int base = list_.begin(texture);
    for (int i = 0; i < 4; ++i)
        list_.vertex(p[i].x, p[i].y, tint, uv ? uv[i].x : 0, uv ? uv[i].y : 0);
    list_.quad(base, base + 1, base + 2, base + 3);
}

void Painter::line(const Vec2* pts, const float* widths, const Color* colors, int n) {
    if (n < 2) return;
    Vec2 lo = pts[0], hi = pts[0];
    float widest = 0;
    for (int i = 0; i < n; ++i) {
        Grow(lo, hi, pts[i]);
        widest = std::max(widest, widths[i]);
    }
    const Vec2 margin{widest * 0.5f + kFringe, widest * 0.5f + kFringe};
    if (!visible(lo - margin, hi + margin)) return;

    // Segment directions; a repeated point takes the direction of its neighbours.
    auto direction = [&](int i) {  // of segment i..i+1, skipping repeats
        // Looks ahead first and then back, so repeats at the end of the line take the last real
        // segment's direction.
        for (int k = i; k + 1 < n; ++k) {
            Vec2 d = (pts[k + 1] - pts[k]).normalized();
            if (!d.isZero()) return d;
        }
        for (int k = i; k > 0; --k) {
            Vec2 d = (pts[k] - pts[k - 1]).normalized();
            if (!d.isZero()) return d;
        }
        return Vec2{};
    };
    if (direction(0).isZero()) return;  // every point the same

    const int base = list_.begin(0);
    bool opaque = true;
    Vec2 prevDir = direction(0);
    // Each point gives four vertices across the line: clear outer side, body edge, body edge,
    // clear outer side. The index offsets 0 to 3 below rely on this order.
    for (int i = 0; i < n; ++i) {
        Vec2 nextDir = i + 1 < n ? direction(i) : prevDir;
        Vec2 nIn = Perp(prevDir), nOut = Perp(nextDir);
        Vec2 m = (nIn + nOut).normalized();
        float mitre = 1;
        // At a full reversal the two normals cancel, so the outgoing one is used without a mitre.
        if (m.isZero()) {
            m = nOut;
        } else {
            // One over the cosine of half the turn: a right angle gives 1 / 0.707, about 1.41,
            // which keeps the width of both segments even.
            mitre = 1.0f / std::max(Dot(m, nOut), 0.5f);  // at most twice as long
        }
        float half = widths[i] * 0.5f;
        Color c = colors[i];
        if (half < 0.5f) {  // thinner than a pixel: fade instead
            // A width of 0.5 has half width 0.25, so alpha is halved and the body is drawn one
            // pixel wide.
            c.a *= std::max(half, 0.0f) * 2;
            half = 0.5f;
        }
        Vec2 p = pts[i];
        Vec2 in = m * (half * mitre), out = m * ((half + kFringe) * mitre);
        list_.vertex(p.x + out.x, p.y + out.y, c.withAlpha(0));
        list_.vertex(p.x + in.x, p.y + in.y, c);
        list_.vertex(p.x - in.x, p.y - in.y, c);
        list_.vertex(p.x - out.x, p.y - out.y, c.withAlpha(0));
        // One point below full alpha makes the whole body blend.
        opaque = opaque && c.a >= 1;
        prevDir = nextDir;
    }
    // An opaque body goes first, without blending; its soft sides follow.
    if (opaque) list_.begin(0, true);
    for (int i = 1; i < n; ++i) {
        int a = base + 4 * (i - 1), b = base + 4 * i;
        if (!opaque) list_.quad(a, a + 1, b + 1, b);
        list_.quad(a + 1, a + 2, b + 2, b + 1);
        if (!opaque) list_.quad(a + 2, a + 3, b + 3, b + 2);
    }
    if (!opaque) return;
    // The sides need a blended batch, because their outer vertices have alpha zero.
    list_.begin(0);
    for (int i = 1; i < n; ++i) {
        int a = base + 4 * (i - 1), b = base + 4 * i;
        list_.quad(a, a + 1, b + 1, b);
        list_.quad(a + 2, a + 3, b + 3, b + 2);
    }
}

void Painter::dot(Vec2 center, float radius, Color color) {
    if (!(radius > 0) || !std::isfinite(radius) || color.a <= 0) return;
    if (radius < 0.5f) {  // smaller than a pixel: fade instead
        color.a *= radius * 2;
        radius = 0.5f;
    }
    Vec2 r{radius + kFringe, radius + kFringe};
    if (!visible(center - r, center + r)) return;
    // Radius 10 gives 15 segments; 4 and below give 6, 16 and above give 24. The minimum is taken
    // before the cast, so a huge radius cannot overflow the int.
    const int segs = Clamp(static_cast<int>(std::min(radius * 1.5f, 24.0f)), 6, 24);
    const int base = list_.begin(0);
    list_.vertex(center.x, center.y, color);
    for (int k = 0; k < segs; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / segs;
        Vec2 u{std::cos(a), std::sin(a)};
        Vec2 p = center + u * radius, o = center + u * (radius + kFringe);
        list_.vertex(p.x, p.y, color);
        list_.vertex(o.x, o.y, color.withAlpha(0));
    }
    for (int k = 0; k < segs; ++k) {
        // Vertex 0 is the centre, followed by pairs of rim and outer points; the remainder joins
        // the last pair to the first.
        int i = base + 1 + 2 * k, j = base + 1 + 2 * ((k + 1) % segs);
        list_.index(base), list_.index(i), list_.index(j);
        list_.quad(i, j, j + 1, i + 1);
    }
}

void Painter::streak(Vec2 head, Vec2 tail, float halfWidth, Color color) {
    Vec2 d = tail - head;
    // Compares squared lengths: a streak shorter than half a pixel is skipped.
    if (d.sqrMagnitude() < 0.25f || color.a <= 0 || !(halfWidth > 0) || !std::isfinite(halfWidth))
        return;
    Vec2 lo = head, hi = head;
    Grow(lo, hi, tail);
    Vec2 m{halfWidth + kFringe, halfWidth + kFringe};
    if (!visible(lo - m, hi + m)) return;
    Vec2 n = Perp(d.normalized());
    // The tail is a quarter as wide as the head.
    Vec2 h = n * halfWidth, t = n * (halfWidth * 0.25f);
    const int base = list_.begin(0);
    // The corners go around the shape, down one side and back up the other; another order would
    // make the quad cross itself.
    list_.vertex(head.x + h.x, head.y + h.y, color);
    list_.vertex(head.x - h.x, head.y - h.y, color);
    list_.vertex(tail.x - t.x, tail.y - t.y, color.withAlpha(0));
    list_.vertex(tail.x + t.x, tail.y + t.y, color.withAlpha(0));
    list_.quad(base, base + 1, base + 2, base + 3);
}

}  // namespace sf
