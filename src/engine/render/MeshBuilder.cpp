/*
 * Fills a mesh one part at a time: beginPart notes where the shared vertex, index and outline
 * arrays stand, the shape calls append to them, and endPart turns the growth into counts and
 * records the part. In between, the current primitive decides the colour of each vertex; outside a
 * part vertices come out white. finish belongs last, because it takes the bounds from the vertices
 * already written.
 */
#include "engine/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace sf {

void MeshBuilder::beginPart(const Primitive& p, size_t index) {
    prim_ = &p;
    part_ = {};
    part_.primitive = index;
    part_.firstIndex = static_cast<int>(mesh_.indices.size());
    part_.firstOutline = static_cast<int>(mesh_.outlines.size());
    part_.firstVertex = static_cast<int>(mesh_.vertices.size());
    gradAxis_ = p.gradientTo - p.gradientFrom;
    float len2 = gradAxis_.sqrMagnitude();
    gradInvLen2_ = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
}

void MeshBuilder::endPart() {
    part_.indexCount = static_cast<int>(mesh_.indices.size()) - part_.firstIndex;
    part_.outlineCount = static_cast<int>(mesh_.outlines.size()) - part_.firstOutline;
    part_.vertexCount = static_cast<int>(mesh_.vertices.size()) - part_.firstVertex;
    // A part's triangles use its own vertices only.
    part_.opaque = part_.indexCount > 0;
    // The negated test makes a NaN alpha count as not opaque too.
    for (int v = part_.firstVertex; v < part_.firstVertex + part_.vertexCount; ++v)
        if (!(mesh_.vertices[static_cast<size_t>(v)].color.a >= 1)) part_.opaque = false;
    if (part_.indexCount > 0 || part_.outlineCount > 0) mesh_.parts.push_back(part_);
    prim_ = nullptr;
}

void MeshBuilder::copyPart(const Mesh& from, const Mesh::Part& part) {
    Mesh::Part p = part;
    p.firstVertex = static_cast<int>(mesh_.vertices.size());
    p.firstIndex = static_cast<int>(mesh_.indices.size());
    p.firstOutline = static_cast<int>(mesh_.outlines.size());
    // Indices count from the start of the mesh, so they move with the vertices: a part copied from
    // vertex 10 to vertex 25 turns index 12 into 27.
    const int shift = p.firstVertex - part.firstVertex;
    auto at = [](auto& v, int i) { return v.begin() + i; };
    mesh_.vertices.insert(mesh_.vertices.end(), at(from.vertices, part.firstVertex),
                          at(from.vertices, part.firstVertex + part.vertexCount));
    for (int i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
        mesh_.indices.push_back(from.indices[static_cast<size_t>(i)] + shift);
    mesh_.outlines.insert(mesh_.outlines.end(), at(from.outlines, part.firstOutline),
                          at(from.outlines, part.firstOutline + part.outlineCount));
    mesh_.parts.push_back(p);
}

// Projects the point on the gradient axis and divides by the squared axis length: from (0, 0) to
// (4, 0), a point at x = 1 gives 4 / 16 = 0.25. Points beyond either end keep that end's colour.
Color MeshBuilder::colorAt(Vec2 p) const {
    if (!prim_) return Color::White();
    if (!prim_->gradient) return prim_->color;
    // A gradient whose two ends coincide shows its first colour.
    float t = Clamp(Dot(p - prim_->gradientFrom, gradAxis_) * gradInvLen2_, 0.0f, 1.0f);
    return Lerp(prim_->color, prim_->color2, t);
}

int MeshBuilder::vertex(Vec2 p) {
    mesh_.vertices.push_back({p, colorAt(p)});
    return static_cast<int>(mesh_.vertices.size()) - 1;
}

void MeshBuilder::triangle(int a, int b, int c) {
    mesh_.indices.push_back(a);
    mesh_.indices.push_back(b);
    mesh_.indices.push_back(c);
}

void MeshBuilder::convex(const std::vector<Vec2>& loop, Vec2 center) {
    if (loop.size() < 3) return;
    int c = vertex(center);
    int first = vertex(loop[0]);
    int prev = first;
    for (size_t i = 1; i < loop.size(); ++i) {
        int v = vertex(loop[i]);
        triangle(c, prev, v);
        prev = v;
    }
    // Closes the fan, so a loop of n points gives n triangles.
    triangle(c, prev, first);
    outline(loop);
}

void MeshBuilder::outline(const std::vector<Vec2>& loop) {
    size_t n = loop.size();
    if (n < 2) return;
    std::vector<Mesh::Edge> edges;
    edges.reserve(n);
    auto edgeNormal = [&](size_t i) {
        Vec2 d = loop[(i + 1) % n] - loop[i];
        // The right-hand side of travel: an edge along +x gets (0, -1), which is outward for the
        // bottom of a counter-clockwise loop.
        return Vec2{d.y, -d.x}.normalized();
    };
    Vec2 prevN = edgeNormal(n - 1);
    for (size_t i = 0; i < n; ++i) {
        Vec2 nextN = edgeNormal(i);
        Vec2 avg = (prevN + nextN).normalized();
        // Where the outline doubles back, the two normals cancel; one edge's own normal then
        // stands in.
        if (avg.isZero()) avg = nextN.isZero() ? prevN : nextN;
        edges.push_back({loop[i], avg, colorAt(loop[i])});
        prevN = nextN;
    }
    mesh_.outlines.push_back(std::move(edges));
}

void MeshBuilder::curve(float radius, float stepDeg) {
    // Distance from the middle of a chord to its arc: radius 10 cut every 7.5 degrees gives 10 *
    // (1 - cos 3.75°), about 0.021.
    float gap = std::fabs(radius) * (1 - std::cos(std::fabs(stepDeg) * 0.5f * kDegToRad));
    if (std::isfinite(gap)) mesh_.chordError = std::max(mesh_.chordError, gap);
}

void MeshBuilder::finish() {
    if (mesh_.vertices.empty()) {
        mesh_.boundsMin = mesh_.boundsMax = {};
        return;
    }
    Vec2 lo = mesh_.vertices[0].pos, hi = lo;
    for (const ArtVertex& v : mesh_.vertices) {
        lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
        hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
    }
    mesh_.boundsMin = lo;
    mesh_.boundsMax = hi;
}

}  // namespace sf
