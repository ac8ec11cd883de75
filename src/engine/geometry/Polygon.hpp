// Simple polygons shared by drawing and physics: cleaning an outline, its area, convexity,
// and triangulation of convex or concave outlines by ear clipping.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"

namespace sf {

// Removes consecutive duplicates and a closing point equal to the first.
void CleanLoop(std::vector<Vec2>& loop);
// Twice the signed area (positive for counter-clockwise).
float SignedArea2(const std::vector<Vec2>& loop);
// True when every turn of the loop goes the same way (flat corners allowed).
bool IsConvex(const std::vector<Vec2>& loop);

// Appends triangles (indices into `loop`, a counter-clockwise simple polygon without repeated
// points) to `out`. Returns false when the loop is not simple; what remains is then fanned.
bool EarClip(const std::vector<Vec2>& loop, std::vector<int>& out);

}  // namespace sf
