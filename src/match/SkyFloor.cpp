/*
 * Each late frame this finds the strip's lowest point in the world and hangs the sprite from it as
 * a rectangle in the strip's end colour.
 */
#include "match/SkyFloor.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void SkyFloor::LateFrameTick() {
    LineStrip* strip = sky.get();
    auto* sprite = gameObject().get<Sprite>();
    if (!strip || !sprite || strip->pointCount() < 2) return;
    const GameObject& o = strip->gameObject();
    const Pose2 pose = o.worldPose();
    float bottom = 0, x = pose.pos.x;
    bool first = true;
    for (const Vec3& p : strip->points) {
        // Points may be stored in either space, so local ones go through the strip's pose before
        // they are compared.
        const Vec2 w = strip->useWorldSpace ? p.xy() : pose.apply(p.xy());
        bottom = first ? w.y : std::min(bottom, w.y);
        first = false;
    }
    sprite->color = strip->endColor.withAlpha(1);
    sprite->enabled = strip->enabled && o.activeInHierarchy();
    // The position is the rectangle's centre: a lowest point at -10 and a depth of 400 give -210,
    // so it spans -410 to -10.
    gameObject().setPosition({x, bottom - depth / 2, gameObject().position().z});
    gameObject().setLocalScale({width, depth, 1});
}

void SkyFloor::Describe(TypeBuilder<SkyFloor>& t) {
    t.order(200)
        .drawingOnly()
        .field("sky", &SkyFloor::sky, "the sky strip whose end colour is carried on")
        .field("depth", &SkyFloor::depth, "how far below the strip it reaches, world units")
        .field("width", &SkyFloor::width, "its width, world units");
}

}  // namespace game
