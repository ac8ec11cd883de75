/*
 * Turns a screen point into a world point for one camera and asks the physics world which collider
 * lies there, so an object without a collider is never picked.
 */
#include "engine/Picking.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace sf {

GameObject* PickThrough(World& world, const Camera& camera, Vec2 screenPx) {
    if (!world.hasPhysics()) return nullptr;
    Vec2 screen = world.hasInput() ? world.input().screenSize() : Vec2{1280, 720};
    Vec2 p = camera.screenToWorld(screenPx, screen);
    Collider* c = world.physics().overlapPoint(p, camera.cullingMask);
    return c ? c->owner() : nullptr;
}

GameObject* PickAtScreen(World& world, Vec2 screenPx) {
    std::vector<Camera*> cams = world.findAll<Camera>(false);
    // The stable sort keeps cameras of equal depth in the order findAll gave them.
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cams)
        if (GameObject* o = PickThrough(world, *cam, screenPx)) return o;
    return nullptr;
}

}  // namespace sf
