#include "engine/render/Art.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/Stroke.hpp"

namespace sf {

namespace {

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
    for (int k = 0; k <= segs; ++k)
        out.push_back(OnCircle(c, r, fromDeg + sweepDeg * static_cast<float>(k) / segs));
}

std::vector<Vec2> CircleLoop(Vec2 c, float r) {
    std::vector<Vec2> loop;
    loop.reserve(kCircleSegments);
    for (int k = 0; k < kCircleSegments; ++k)
        loop.push_back(OnCircle(c, r, 360.0f * static_cast<float>(k) / kCircleSegments));
    return loop;
}

// Outer and inner circles joined by a strip.
void FillRing(MeshBuilder& mb, Vec2 c, float outer, float inner) {
    if (inner <= 0) {
        mb.convex(CircleLoop(c, outer), c);
        return;
    }
    std::vector<Vec2> out = CircleLoop(c, outer), in = CircleLoop(c, inner);
    int first = -1, prevO = -1, prevI = -1;
    for (size_t k = 0; k < out.size(); ++k) {
        int o = mb.vertex(out[k]), i = mb.vertex(in[k]);
        if (k == 0) first = o;
        if (prevO >= 0) mb.triangle(prevI, prevO, o), mb.triangle(prevI, o, i);
        prevO = o, prevI = i;
    }
    mb.triangle(prevI, prevO, first), mb.triangle(prevI, first, first + 1);
    mb.outline(out);
    std::reverse(in.begin(), in.end());  // a hole runs clockwise
    mb.outline(in);
}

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
            mb.convex(CircleLoop(p.center, p.radius), p.center);
            return "";
        case Primitive::Ellipse: {
            float rx = p.size.x * 0.5f, ry = p.size.y * 0.5f;
            if (!(rx > 0 && ry > 0)) return "size must be positive";
            std::vector<Vec2> loop;
            for (int k = 0; k < kCircleSegments; ++k) {
                float a = 360.0f * static_cast<float>(k) / kCircleSegments * kDegToRad;
                loop.push_back(p.center + Rotate({rx * std::cos(a), ry * std::sin(a)}, p.rotation));
            }
            mb.convex(loop, p.center);
            return "";
        }
        case Primitive::Capsule: {
            if (!(p.radius > 0)) return "radius must be positive";
            Vec2 d = p.b - p.a;
            if (d.sqrMagnitude() < 1e-12f) {
                mb.convex(CircleLoop(p.a, p.radius), p.a);
                return "";
            }
            float phi = AngleDeg(d);
            std::vector<Vec2> loop;
            AppendArc(loop, p.b, p.radius, phi - 90, 180, kCapSegments);
            AppendArc(loop, p.a, p.radius, phi + 90, 180, kCapSegments);
            mb.convex(loop, (p.a + p.b) * 0.5f);
            return "";
        }
        case Primitive::RoundRect: {
            float hw = p.size.x * 0.5f, hh = p.size.y * 0.5f;
            if (!(hw > 0 && hh > 0)) return "size must be positive";
            float r = Clamp(p.radius, 0.0f, std::min(hw, hh));
            std::vector<Vec2> loop;
            if (r <= 1e-6f) {
                loop = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
            } else {
                const Vec2 corners[4] = {
                    {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
                for (int c = 0; c < 4; ++c)
                    AppendArc(loop, corners[c], r, -90.0f + 90.0f * c, 90, kCornerSegments);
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
            FillRing(mb, p.center, p.radius, p.radius - p.width);
            return "";
        }
        case Primitive::Polygon: {
            std::vector<Vec2> loop = p.points;
            CleanLoop(loop);
            if (loop.size() < 3) return "needs at least three distinct points";
            float area2 = SignedArea2(loop);
            if (std::fabs(area2) < 1e-12f) return "has no area";
            if (area2 < 0) std::reverse(loop.begin(), loop.end());
            std::vector<int> tris;
            bool simple = EarClip(loop, tris);
            int base = -1;
            for (size_t i = 0; i < loop.size(); ++i) {
                int v = mb.vertex(loop[i]);
                if (i == 0) base = v;
            }
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                mb.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
            mb.outline(loop);
            return simple ? "" : "crosses itself (drawn approximately)";
        }
        case Primitive::Polyline:
            if (!StrokePolyline(mb, p.points, p.width))
                return "needs two distinct points and a positive width";
            return "";
        case Primitive::Arc: {
            float h = p.width * 0.5f;
            if (!(p.radius > 0 && h > 0)) return "radius and width must be positive";
            float from = std::min(p.angle0, p.angle1);
            float sweep = std::fabs(p.angle1 - p.angle0);
            float outer = p.radius + h, inner = std::max(0.0f, p.radius - h);
            if (sweep >= 360.0f - 1e-3f) {
                FillRing(mb, p.center, outer, inner);
                return "";
            }
            if (sweep <= 0) return "has no sweep";
            int segs = ArcSegments(sweep);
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

void Tessellate(Art& art) {
    Mesh& mesh = art.mesh;
    mesh = Mesh{};
    MeshBuilder mb(mesh);
    for (size_t i = 0; i < art.primitives.size(); ++i) {
        const Primitive& p = art.primitives[i];
        mb.beginPart(p);
        const char* problem = Build(mb, p);
        mb.endPart();
        if (*problem)
            LogWarning("art '" + art.name + "': primitive " + std::to_string(i) + " (" +
                       KindName(p.kind) + ") " + problem);
    }
    mb.finish();
}

}  // namespace sf
