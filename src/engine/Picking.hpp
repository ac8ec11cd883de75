// What a touch lands on: the collider under a screen point, through the cameras that draw it.
#pragma once

#include "engine/core/World.hpp"

namespace sf {

// Converts a screen point (pixels, y down) to a world point through each active camera,
// topmost camera first, and returns the object of the first collider found there among the
// layers that camera draws; null when the touch lands on nothing.
GameObject* PickAtScreen(World& world, Vec2 screenPx);
// The same through one camera only.
GameObject* PickThrough(World& world, const Camera& camera, Vec2 screenPx);

}  // namespace sf
