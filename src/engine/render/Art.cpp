/*
 * Turns the primitives of a piece of art into triangles and outlines, and picks a mesh with fewer
 * curve segments when the art is drawn small. Tessellate builds the full mesh through BuildMesh,
 * which passes curved primitives to Build at every detail but copies polygons when a full mesh
 * already exists. It also sets up an empty holder for coarser meshes, which meshFor fills on first
 * need and then only chooses from. Tessellate must therefore come before meshFor, and must not run
 * on a piece of art while another thread uses its mesh. Outer loops made here run
 * counter-clockwise and holes clockwise.
 */
#include "engine/render/Art.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/Stroke.hpp"

namespace sf {

namespace {

// The three counts give the same step of 7.5 degrees: 360 / 48 for a circle, 180 / 24 for a cap
// and 90 / 12 for a corner. The minimums passed with them (12, 6 and 3) agree in the same way, at
// 30 degrees. Change them together.
constexpr int kCircleSegments = 48;
constexpr int kCornerSegments = 12;
constexpr int kCapSegments = 24;

const char* KindName(Primitive::Kind k) {
    switch (k) {
        case Primitive::Polygon:
            return "polygon";
        case Primitive::Circle:
            return "circle";
        case Primitive::Ellipse:
            return "ellipse";
        case Primitive::Capsule:
            return "capsule";
        case Primitive::RoundRect:
            return "round rect";
        case Primitive::Ring:
            return "ring";
        case Primitive::Polyline:
            return "polyline";
        case Primitive::Arc:
            return "arc";
    }
    return "unknown";
}

Vec2 OnCircle(Vec2 c, float r, float deg) {
    float a = deg * kDegToRad;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Counter-clockwise points of an arc around `c`, both ends included.
void AppendArc(std::vector<Vec2>& out, Vec2 c, float r, float fromDeg, float sweepDeg, int segs) {
    // Gives segs + 1 points, so two arcs that touch repeat the shared point. `segs` must be at
    // least 1, since the first pass already divides by it.
    for (int k = 0; k <= segs; ++k)
        out.push_back(OnCircle(c, r, fromDeg + sweepDeg * static_cast<float>(k) / segs));
}

// Fewest segments of a full circle, at any detail.
constexpr int kLeastCircleSegments = 12;

// The loop is left open: the last point is one step short of the first, which is not repeated. The
// builder is also told the radius and the step angle of the curve.
std::vector<Vec2> CircleLoop(MeshBuilder& mb, Vec2 c, float r) {
    const int n = mb.segments(kCircleSegments, kLeastCircleSegments);
    mb.curve(r, 360.0f / static_cast<float>(n));
    std::vector<Vec2> loop;
    loop.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        loop.push_back(OnCircle(c, r, 360.0f * static_cast<float>(k) / static_cast<float>(n)));
    return loop;
}

// Outer and inner circles joined by a strip.
void FillRing(MeshBuilder& mb, Vec2 c, float outer, float inner) {
    // A band as wide as the radius or wider leaves no hole, so it becomes a plain disc.
    if (inner <= 0) {
        mb.convex(CircleLoop(mb, c, outer), c);
        return;
    }
    // Both circles ask the builder for the same segment count, so out[k] and in[k] lie at the same
    // angle and can be paired by index.
    std::vector<Vec2> out = CircleLoop(mb, c, outer), in = CircleLoop(mb, c, inner);
    int first = -1, prevO = -1, prevI = -1;
    for (size_t k = 0; k < out.size(); ++k) {
        // The outer vertex goes in before the inner one at each step. The closing triangles rely
        // on this order.
        int o = mb.vertex(out[k]), i = mb.vertex(in[k]);
        if (k == 0) first = o;
        if (prevO >= 0) mb.triangle(prevI, prevO, o), mb.triangle(prevI, o, i);
        prevO = o, prevI = i;
    }
    // Closes the strip from the last pair back to the first. `first` is the first outer vertex,
    // and first + 1 is its inner partner because the two were added one after the other.
    mb.triangle(prevI, prevO, first), mb.triangle(prevI, first, first + 1);
    mb.outline(out);
    std::reverse(in.begin(), in.end());  // a hole runs clockwise
    mb.outline(in);
}

// Checks every field listed here whatever the kind, so a circle with a NaN width is refused
// although a circle does not use its width.
bool Finite(const Primitive& p) {
    auto ok = [](float f) { return std::isfinite(f); };
    for (Vec2 v : p.points)
        if (!v.finite()) return false;
    return p.center.finite() && p.a.finite() && p.b.finite() && p.size.finite() && ok(p.radius) &&
           ok(p.width) && ok(p.angle0) && ok(p.angle1) && ok(p.rotation);
}

// Builds one primitive; returns an empty string or what was wrong with it.
const char* Build(MeshBuilder& mb, const Primitive& p) {
    if (!Finite(p)) return "non-finite values";
    switch (p.kind) {
        case Primitive::Circle:
            if (!(p.radius > 0)) return "radius must be positive";
            mb.convex(CircleLoop(mb, p.center, p.radius), p.center);
            return "";
        case Primitive::Ellipse: {
            float rx = p.size.x * 0.5f, ry = p.size.y * 0.5f;
            if (!(rx > 0 && ry > 0)) return "size must be positive";
            std::vector<Vec2> loop;
            const int n = mb.segments(kCircleSegments, kLeastCircleSegments);
            // The larger half-axis stands for the whole ellipse: an ellipse is a circle of that
            // radius squeezed along one axis, so its chords stray no further than that circle's.
            mb.curve(std::max(rx, ry), 360.0f / static_cast<float>(n));
            for (int k = 0; k < n; ++k) {
                float a = 360.0f * static_cast<float>(k) / static_cast<float>(n) * kDegToRad;
                loop.push_back(p.center + Rotate({rx * std::cos(a), ry * std::sin(a)}, p.rotation));
            }
            mb.convex(loop, p.center);
            return "";
        }
        case Primitive::Capsule: {
            if (!(p.radius > 0)) return "radius must be positive";
            Vec2 d = p.b - p.a;
            // Ends closer than about 1e-6 give no usable direction for the caps, so the capsule
            // becomes a circle around `a`.
            if (d.sqrMagnitude() < 1e-12f) {
                mb.convex(CircleLoop(mb, p.a, p.radius), p.a);
                return "";
            }
            float phi = AngleDeg(d);
            const int caps = mb.segments(kCapSegments, kLeastCircleSegments / 2);
            mb.curve(p.radius, 180.0f / static_cast<float>(caps));
            std::vector<Vec2> loop;
            // The straight sides are the edges between the two arcs. With a = (0, 0), b = (4, 0)
            // and radius 1, phi is 0: the first arc runs from (4, -1) through (5, 0) to (4, 1),
            // the second from (0, 1) through (-1, 0) to (0, -1).
            AppendArc(loop, p.b, p.radius, phi - 90, 180, caps);
            AppendArc(loop, p.a, p.radius, phi + 90, 180, caps);
            mb.convex(loop, (p.a + p.b) * 0.5f);
            return "";
        }
        case Primitive::RoundRect: {
            float hw = p.size.x * 0.5f, hh = p.size.y * 0.5f;
            if (!(hw > 0 && hh > 0)) return "size must be positive";
            // A 10 by 4 box with radius 3 gets r = 2, so its short sides become half circles. A
            // negative radius becomes 0 and gives sharp corners.
            float r = Clamp(p.radius, 0.0f, std::min(hw, hh));
            std::vector<Vec2> loop;
            if (r <= 1e-6f) {
                loop = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
            } else {
                const Vec2 corners[4] = {
                    {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
                const int segs = mb.segments(kCornerSegments, kLeastCircleSegments / 4);
                mb.curve(r, 90.0f / static_cast<float>(segs));
                // Corners go lower right, upper right, upper left, lower left, with arcs starting
                // at -90, 0, 90 and 180 degrees, which keeps the loop counter-clockwise. When r
                // equals a half side, neighbouring arcs meet in a repeated point.
                for (int c = 0; c < 4; ++c)
                    AppendArc(loop, corners[c], r, -90.0f + 90.0f * c, 90, segs);
            }
            for (Vec2& v : loop)
                v = p.center + Rotate(v, p.rotation);
            CleanLoop(loop);
            mb.convex(loop, p.center);
            return "";
        }
        case Primitive::Ring: {
            if (!(p.radius > 0)) return "radius must be positive";
            if (!(p.width > 0)) return "width must be positive";
            // A ring's radius is its outer edge, while an arc's is the middle of its band: radius
            // 10 and width 2 cover 8 to 10 here, but 9 to 11 for an arc.
            FillRing(mb, p.center, p.radius, p.radius - p.width);
            return "";
        }
        case Primitive::Polygon: {
            std::vector<Vec2> loop = p.points;
            CleanLoop(loop);
            if (loop.size() < 3) return "needs at least three distinct points";
            float area2 = SignedArea2(loop);
            // The area is signed, so a bow tie whose two halves cancel out, such as (0, 0), (2,
            // 2), (2, 0), (0, 2), also ends here and is not drawn.
            if (std::fabs(area2) < 1e-12f) return "has no area";
            if (area2 < 0) std::reverse(loop.begin(), loop.end());
            std::vector<int> tris;
            bool simple = EarClip(loop, tris);
            int base = -1;
            for (size_t i = 0; i < loop.size(); ++i) {
                int v = mb.vertex(loop[i]);
                if (i == 0) base = v;
            }
            // `tris` holds positions in `loop`. Adding `base` turns them into mesh indices, which
            // needs the loop's vertices to have been added in order with nothing in between.
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                mb.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
            mb.outline(loop);
            // The one message returned after geometry was added: the caller logs it, but the shape
            // stays in the mesh.
            return simple ? "" : "crosses itself (drawn approximately)";
        }
        case Primitive::Polyline:
            if (!StrokePolyline(mb, p.points, p.width))  // joints follow the detail too
                return "needs two distinct points and a positive width";
            return "";
        case Primitive::Arc: {
            float h = p.width * 0.5f;
            if (!(p.radius > 0 && h > 0)) return "radius and width must be positive";
            // The order of the two angles does not matter: 90 to 0 and 0 to 90 both start at 0 and
            // sweep 90 degrees.
            float from = std::min(p.angle0, p.angle1);
            float sweep = std::fabs(p.angle1 - p.angle0);
            // A band wider than twice the radius would pass the centre. The inner radius stops at
            // 0, so the inner points all fall on the centre and the arc becomes a pie slice.
            float outer = p.radius + h, inner = std::max(0.0f, p.radius - h);
            if (sweep >= 360.0f - 1e-3f) {
                FillRing(mb, p.center, outer, inner);
                return "";
            }
            if (sweep <= 0) return "has no sweep";
            int segs = mb.segments(ArcSegments(sweep));
            mb.curve(outer, sweep / static_cast<float>(segs));
            std::vector<Vec2> out, in;
            AppendArc(out, p.center, outer, from, sweep, segs);
            AppendArc(in, p.center, inner, from, sweep, segs);
            int prevO = -1, prevI = -1;
            for (int k = 0; k <= segs; ++k) {
                int o = mb.vertex(out[static_cast<size_t>(k)]);
                int i = mb.vertex(in[static_cast<size_t>(k)]);
                if (k > 0) mb.triangle(prevI, prevO, o), mb.triangle(prevI, o, i);
                prevO = o, prevI = i;
            }
            // Out along the outer edge and back along the inner one makes a single closed outline,
            // with the two ends of the arc as its straight edges.
            std::vector<Vec2> loop = out;
            loop.insert(loop.end(), in.rbegin(), in.rend());
            CleanLoop(loop);
            mb.outline(loop);
            return "";
        }
    }
    return "unknown kind";
}

}  // namespace

// Filled once under `made`, then left unchanged, so the references meshFor returns into `meshes`
// stay valid as long as this object lives.
struct Art::Coarser {
    std::once_flag made;
    std::vector<Mesh> meshes;  // each with half the segments per curve of the one before
};

namespace {

// The art's mesh at a detail (1: every segment; 2: half of them...). Parts without curves
// are the same at every detail and are copied from `full` rather than built again.
Mesh BuildMesh(const Art& art, int divisor, const Mesh* full) {
    Mesh mesh;
    MeshBuilder mb(mesh);
    mb.setDetail(divisor);
    size_t part = 0;
    for (size_t i = 0; i < art.primitives.size(); ++i) {
        const Primitive& p = art.primitives[i];
        const bool straight = p.kind == Primitive::Polygon;
        if (full && straight) {
            // Parts are kept for primitives that gave triangles or outlines, in order.
            while (part < full->parts.size() && full->parts[part].primitive < i)
                ++part;
            // A polygon that failed in the full build has no part there, so nothing is copied for
            // it. `part` only moves forward because both lists are in primitive order.
            if (part < full->parts.size() && full->parts[part].primitive == i)
                mb.copyPart(*full, full->parts[part]);
            continue;
        }
        mb.beginPart(p, i);
        const char* problem = Build(mb, p);
        mb.endPart();
        // Coarser builds stay silent, as the full build has already reported the same primitives.
        if (*problem && !full)
            LogWarning("art '" + art.name + "': primitive " + std::to_string(i) + " (" +
                       KindName(p.kind) + ") " + problem);
    }
    mb.finish();
    return mesh;
}

}  // namespace

void Tessellate(Art& art) {
    art.mesh = BuildMesh(art, 1, nullptr);
    // A new holder each time, because a used once_flag cannot be reset and the old coarser meshes
    // belong to the old shape. Art without curves gets none, and meshFor then returns the full
    // mesh.
    art.coarser = art.mesh.chordError > 0 ? std::make_shared<Art::Coarser>() : nullptr;
}

// Each entry must be non-null and appear only once, or two threads could write the same art. With
// 40 pieces and 8 cores the count is min(40 / 16 + 1, 8, 4) = 3: two helpers and the calling
// thread.
void TessellateAll(const std::vector<std::shared_ptr<Art>>& art) {
    // Each piece of art is its own work; a start spends most of its time here.
    const size_t threads =
        std::min<size_t>({art.size() / 16 + 1, std::thread::hardware_concurrency(), 4});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < art.size();)
            Tessellate(*art[i]);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    // The calling thread works too, so everything is done even with no helpers, as when
    // hardware_concurrency returns 0. The joins must come before the return because the helpers
    // use `next` and `art` by reference.
    work();
    for (std::thread& h : helpers)
        h.join();
}

const Mesh& Art::meshFor(float pixelsPerUnit) const {
    // A curve may stray this far (pixels) from the true shape: a soft edge is a pixel wide.
    constexpr float kMaxGap = 0.1f;
    constexpr int kLevels = 3;
    // Fewer segments widen the gap, so coarser meshes are not even built while twice the present
    // gap is over the limit. The negated test also sends a NaN scale to the full mesh.
    if (!coarser || !(mesh.chordError * pixelsPerUnit * 2 <= kMaxGap)) return mesh;
    // Drawing threads may get here together: one builds the levels, with divisors 2, 4 and 8,
    // while the others wait.
    std::call_once(coarser->made, [this] {
        for (int level = 1; level <= kLevels; ++level) {
            Mesh m = BuildMesh(*this, 1 << level, &mesh);
            const Mesh& finer = coarser->meshes.empty() ? mesh : coarser->meshes.back();
            if (m.indices.size() >= finer.indices.size()) break;  // every curve at its least
            coarser->meshes.push_back(std::move(m));
        }
    });
    // Goes from coarsest to finest and takes the first that fits. At 10 pixels per unit, a mesh
    // with chordError 0.03 gives 0.3 and is passed over, while one with 0.008 gives 0.08 and is
    // used.
    for (auto it = coarser->meshes.rbegin(); it != coarser->meshes.rend(); ++it)
        if (it->chordError * pixelsPerUnit <= kMaxGap) return *it;
    return mesh;
}

}  // namespace sf
