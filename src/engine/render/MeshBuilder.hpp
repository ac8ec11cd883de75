// Writes the triangles and outlines of one primitive at a time into a Mesh, colouring each
// vertex by the primitive's flat colour or gradient.
#pragma once

#include <cmath>
#include <vector>

#include "engine/geometry/Polygon.hpp"
#include "engine/render/Art.hpp"

namespace sf {

class MeshBuilder {
  public:
    explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

    void beginPart(const Primitive& p, size_t index = 0);
    void endPart();
    // Appends a part of another mesh as it is (a primitive that is the same at any detail).
    void copyPart(const Mesh& from, const Mesh::Part& part);

    Color colorAt(Vec2 p) const;
    int vertex(Vec2 p);
    void triangle(int a, int b, int c);
    // A convex loop filled as a fan around `center` (inside the loop), plus its outline.
    void convex(const std::vector<Vec2>& loop, Vec2 center);
    // A closed outline; a counter-clockwise loop has its outward side on the right of travel.
    void outline(const std::vector<Vec2>& loop);
    // Bounds over every vertex written so far.
    void finish();

    // Detail: curves get `base / divisor` segments (at least `least`), and the largest gap
    // between a curve and its chords is kept in the mesh (chordError).
    void setDetail(int divisor) { divisor_ = divisor < 1 ? 1 : divisor; }
    int segments(int base, int least = 1) const {
        int n = base / divisor_;
        return n < least ? least : n;
    }
    // A curve of `radius` cut into chords of `stepDeg` degrees each.
    void curve(float radius, float stepDeg);

  private:
    Mesh& mesh_;
    int divisor_ = 1;
    const Primitive* prim_ = nullptr;
    Mesh::Part part_;
    Vec2 gradAxis_;
    float gradInvLen2_ = 0;
};

// Segments for an arc of `sweepDeg` degrees (48 for a full circle).
inline int ArcSegments(float sweepDeg) {
    int n = static_cast<int>(std::ceil(std::fabs(sweepDeg) * (48.0f / 360.0f) - 1e-3f));
    return n < 1 ? 1 : (n > 48 ? 48 : n);
}

}  // namespace sf
