// Triangulation of simple polygons, convex or concave, by ear clipping.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"

namespace sf {

// Appends triangles (indices into `loop`, a counter-clockwise simple polygon without repeated
// points) to `out`. Returns false when the loop is not simple; what remains is then fanned.
bool EarClip(const std::vector<Vec2>& loop, std::vector<int>& out);

}  // namespace sf
