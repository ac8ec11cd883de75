/*
 * Advances x by speed times the frame time and carries overshoot across: with the default bounds,
 * 60.5 becomes -59.5.
 */
#include "arenas/Drift.hpp"

#include "engine/core/World.hpp"

namespace game {

void Drift::FrameTick() {
    Vec3 p = gameObject().position();
    p.x += speed * world().clock().frameDelta;
    if (p.x > maxX) p.x = minX + (p.x - maxX);
    if (p.x < minX) p.x = maxX - (minX - p.x);
    gameObject().setPosition(p);
}
}  // namespace game
