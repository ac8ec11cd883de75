// Stroked open lines: one quad per segment, round outer joints and mitred inner joints.
#pragma once

#include <vector>

#include "engine/render/MeshBuilder.hpp"

namespace sf {

// Adds the stroke of `points` (width in art units, flat ends) and its outline. Returns false
// when there is nothing to stroke (fewer than two distinct points or no width).
bool StrokePolyline(MeshBuilder& mb, std::vector<Vec2> points, float width);

}  // namespace sf
