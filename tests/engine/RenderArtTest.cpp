/*
 * Turns vector primitives into triangles and measures the result against plain geometry: area,
 * outline edges, colours and the coarser meshes used at small scales. Shapes() supplies the
 * primitives with areas worked out by formula, and three of the tests loop over that table; the
 * gradient and bad-input tests build their own. MeshArea and InMesh look at the triangles alone,
 * so they judge the tessellator from outside. Tessellate has to run on an Art before its mesh or
 * meshFor is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/Art.hpp"

namespace sf::test {
namespace {

constexpr float kPi = 3.14159265f;

// Half the cross product of two sides; fabs drops the sign, so clockwise and counter-clockwise
// triangles count alike.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs(Cross(b - a, c - a)) * 0.5f;
}

// Unsigned sum, so overlapping triangles show up as extra area.
float MeshArea(const Mesh& m) {
    float area = 0;
    // Indices come in threes. Testing i + 2 stops before an incomplete triple, and an empty mesh
    // gives 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        area += TriangleArea(m.vertices[m.indices[i]].pos, m.vertices[m.indices[i + 1]].pos,
                             m.vertices[m.indices[i + 2]].pos);
    return area;
}

// True when p lies in at least one triangle. p is inside when the three edge cross products do not
// have mixed signs, which works for either winding. It scans every triangle until one matches,
// which is fine for meshes this small.
bool InMesh(const Mesh& m, Vec2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
             c = m.vertices[m.indices[i + 2]].pos;
        float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
        // A zero sets neither flag, so a point exactly on an edge counts as inside. That is why
        // the outline test steps off the edge before asking.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

Primitive Make(Primitive::Kind kind) {
    Primitive p;
    p.kind = kind;
    return p;
}

// One primitive with the area its mesh should cover; name labels the failure output.
struct ShapeCase {
    const char* name;
    Primitive prim;
    float area;
};

// The same p is refilled for each case. Make resets it between kinds, so a field set for one shape
// does not leak into the next, and fields not set here keep the defaults of Primitive.
std::vector<ShapeCase> Shapes() {
    std::vector<ShapeCase> cases;
    Primitive p = Make(Primitive::Polygon);
    // A "U": concave, given clockwise.
    p.points = {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}};
    // The 3 by 3 square less the 1 by 2 notch: 9 - 2 = 7. Filling the notch by mistake would give
    // 9.
    cases.push_back({"concave polygon", p, 7});

    p = Make(Primitive::Circle);
    p.center = {1, -2};
    p.radius = 1.5f;
    cases.push_back({"circle", p, kPi * 2.25f});

    p = Make(Primitive::Ellipse);
    p.size = {2, 1};
    p.rotation = 45;
    // size holds full axes, so the half axes are 1 and 0.5 and the area is pi * 1 * 0.5. Rotation
    // must not change it.
    cases.push_back({"rotated ellipse", p, kPi * 0.5f});

    p = Make(Primitive::Capsule);
    p.a = {-1, 0};
    p.b = {1, 0.5f};
    p.radius = 0.3f;
    // A rectangle 2 * radius wide between a and b, plus two half discs that make one full disc:
    // 0.6 * 2.062 + 0.283 is about 1.52.
    cases.push_back({"capsule", p, 0.6f * Distance(p.a, p.b) + kPi * 0.09f});

    p = Make(Primitive::RoundRect);
    p.center = {0.5f, 0.5f};
    p.size = {2, 1};
    p.radius = 0.25f;
    p.rotation = 30;
    // Each rounded corner loses r * r * (1 - pi / 4). Four of them take (4 - pi) * 0.0625, about
    // 0.054, from the 2 by 1 rectangle.
    cases.push_back({"rotated round rect", p, 2 - (4 - kPi) * 0.0625f});

    p = Make(Primitive::Ring);
    p.radius = 1;
    p.width = 0.25f;
    // The width is taken inward from the radius: the hole has radius 0.75, and 0.75 squared is
    // 0.5625.
    cases.push_back({"ring", p, kPi * (1 - 0.5625f)});

    p = Make(Primitive::Polyline);
    p.points = {{0, 0}, {1, 0}, {2.5f, 0}};
    p.width = 0.2f;
    // Length 2.5 times width 0.2. The middle point lies on the line, so a joint there must add no
    // overlapping triangles.
    cases.push_back({"straight polyline", p, 0.5f});

    // Two rectangles overlapping in an h*h square, plus a quarter disc on the outer corner.
    p.points = {{0, 0}, {2, 0}, {2, 1.5f}};
    p.width = 0.4f;
    // Here h is half the width, 0.2: 1.4 for both rectangles, less the 0.04 counted twice, plus
    // 0.031 for the rounded corner, about 1.39.
    cases.push_back({"bent polyline", p, 0.4f * 3.5f - 0.04f + kPi * 0.04f / 4});

    p = Make(Primitive::Arc);
    p.radius = 1;
    p.width = 0.2f;
    p.angle0 = 120;  // either direction
    p.angle1 = 30;
    // A quarter turn of length pi / 2 times the width. Unlike the ring, the stroke is centred on
    // the radius, from 0.9 to 1.1, and the ends add no caps.
    cases.push_back({"arc", p, kPi / 2 * 0.2f});
    return cases;
}

TEST(RenderArtTest, TessellatedAreaMatchesEachPrimitive) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        Art art;
        art.primitives = {c.prim};
        Tessellate(art);
        // Chords cut inside a true curve, so half a percent of the area is allowed for the loss.
        EXPECT_NEAR(MeshArea(art.mesh), c.area, c.area * 0.005f);
        ASSERT_EQ(art.mesh.parts.size(), 1u);
        EXPECT_EQ(art.mesh.parts[0].indexCount, static_cast<int>(art.mesh.indices.size()));
    }
}

TEST(RenderArtTest, SmallOnScreenCurvesTakeFewerSegmentsWithinAQuarterPixel) {
    int coarsened = 0;
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        Art art;
        Primitive square = Make(Primitive::Polygon);
        square.points = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
        // The square adds exactly 1 to the expected area and has no curves, so its part shows
        // whether coarsening touches straight shapes.
        art.primitives = {square, c.prim};
        Tessellate(art);
        EXPECT_EQ(&art.meshFor(1000), &art.mesh);  // large: every segment
        size_t last = art.mesh.indices.size();
        for (float pixelsPerUnit : {64.0f, 16.0f, 4.0f}) {
            const Mesh& m = art.meshFor(pixelsPerUnit);
            // last carries over from the previous, larger scale, so the index count may stay or
            // fall as the art shrinks but not grow.
            EXPECT_LE(m.indices.size(), last);
            last = m.indices.size();
            // chordError is in world units; times the scale it is the gap in pixels. At 4 pixels
            // per unit a gap of up to 0.0625 units passes.
            EXPECT_LE(m.chordError * pixelsPerUnit, 0.25f);
            // The same shape: area within the chords' gap, the straight part unchanged.
            EXPECT_NEAR(MeshArea(m), c.area + 1, (c.area + 1) * 0.05f + 0.5f / pixelsPerUnit);
            ASSERT_EQ(m.parts.size(), 2u);
            EXPECT_EQ(m.parts[0].indexCount, art.mesh.parts[0].indexCount);
        }
        // last now holds the count at the smallest scale. A shape with nothing to coarsen, such as
        // the polygon, adds 0.
        coarsened += last < art.mesh.indices.size();
    }
    EXPECT_GE(coarsened, 4);  // every curved kind
    // Art without curves has a single mesh.
    Art flat;
    Primitive tri = Make(Primitive::Polygon);
    tri.points = {{0, 0}, {1, 0}, {0, 1}};
    flat.primitives = {tri};
    Tessellate(flat);
    // Even at a tiny scale the same object must come back, hence the comparison of addresses.
    EXPECT_EQ(&flat.meshFor(0.01f), &flat.mesh);
}

TEST(RenderArtTest, OutlinesRunAlongTheEdgeWithOutwardNormals) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        Art art;
        art.primitives = {c.prim};
        Tessellate(art);
        const Mesh& m = art.mesh;
        ASSERT_FALSE(m.outlines.empty());
        // A ring has an outer and an inner edge; the other shapes have a single closed loop.
        size_t ringLoops = c.prim.kind == Primitive::Ring ? 2 : 1;
        EXPECT_EQ(m.outlines.size(), ringLoops);
        for (const auto& loop : m.outlines)
            for (const Mesh::Edge& e : loop) {
                EXPECT_NEAR(e.normal.magnitude(), 1.0f, 1e-4f);
                // A small step against the normal must land in the mesh and a step along it must
                // leave. Together they check that the edge lies on the border and that its normal
                // points out, including inside the notch of the U and the hole of the ring.
                EXPECT_TRUE(InMesh(m, e.p - e.normal * 1e-3f)) << e.p.x << "," << e.p.y;
                EXPECT_FALSE(InMesh(m, e.p + e.normal * 1e-3f)) << e.p.x << "," << e.p.y;
                EXPECT_TRUE(e.p.x >= m.boundsMin.x - 1e-5f && e.p.x <= m.boundsMax.x + 1e-5f &&
                            e.p.y >= m.boundsMin.y - 1e-5f && e.p.y <= m.boundsMax.y + 1e-5f);
            }
    }
}

void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

TEST(RenderArtTest, GradientRunsBetweenItsEndsAndClampsBeyond) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 0.5f);
    Primitive p = Make(Primitive::RoundRect);
    p.size = {2, 2};  // y from -1 to 1, beyond the gradient's ends at -0.5 and 0.5
    p.radius = 0;
    p.gradient = true;
    p.color = red;
    p.color2 = blue;
    Primitive c = Make(Primitive::Circle);
    c.center = {5, 0};
    c.radius = 1;
    c.gradient = true;
    c.color = red;
    c.color2 = blue;
    c.gradientFrom = {4, 0};
    c.gradientTo = {6, 0};
    Art art;
    art.primitives = {p, c};
    Tessellate(art);
    int ends = 0;
    for (const ArtVertex& v : art.mesh.vertices) {
        // The square ends at x = 1 and the circle starts at x = 4, so x = 3 tells their vertices
        // apart in the shared mesh.
        if (v.pos.x < 3) {  // the square
            if (v.pos.y < -0.99f) ExpectColor(v.color, red), ++ends;
            if (v.pos.y > 0.99f) ExpectColor(v.color, blue), ++ends;
            if (std::fabs(v.pos.y) < 1e-5f) ExpectColor(v.color, Lerp(red, blue, 0.5f));
        } else {  // the circle, along x
            // The gradient spans the circle's width, from x = 4 to 6: a vertex at x = 5 gets t =
            // 0.5, halfway between the colours.
            ExpectColor(v.color, Lerp(red, blue, (v.pos.x - 4) / 2));
        }
    }
    // Two corners at each end. Without this count the loop could pass without having compared any
    // end colour.
    EXPECT_EQ(ends, 4);
    for (const auto& loop : art.mesh.outlines)
        for (const Mesh::Edge& e : loop)
            if (e.p.x < 3 && e.p.y > 0.99f) ExpectColor(e.color, blue);
}

TEST(RenderArtTest, BrokenPrimitivesAreSkippedWithAMessage) {
    std::vector<std::string> log;
    SetLogCapture(&log);
    Primitive twoPoints = Make(Primitive::Polygon);
    twoPoints.points = {{0, 0}, {1, 1}};
    Primitive nanCircle = Make(Primitive::Circle);
    nanCircle.radius = std::nanf("");
    Primitive flatLine = Make(Primitive::Polyline);
    flatLine.points = {{0, 0}, {0, 0}};
    Primitive good = Make(Primitive::Circle);
    Art art;
    art.name = "broken";
    art.primitives = {twoPoints, nanCircle, good, flatLine};
    Tessellate(art);
    // Ends the capture before the checks, since a failed ASSERT returns at once and log is a
    // local.
    SetLogCapture(nullptr);

    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("broken"), std::string::npos);
    // The number is the position in art.primitives, not the count of messages: the third message
    // names primitive 3 because the good circle sits at 2.
    EXPECT_NE(log[0].find("primitive 0"), std::string::npos);
    EXPECT_NE(log[2].find("primitive 3"), std::string::npos);
    ASSERT_EQ(art.mesh.parts.size(), 1u);  // only the good circle
    // The default radius is 0.5, so the area is pi * 0.25. The bounds check also shows that the
    // NaN radius did not reach them.
    EXPECT_NEAR(MeshArea(art.mesh), kPi * 0.25f, 0.005f);
    EXPECT_NEAR(art.mesh.boundsMax.x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace sf::test
