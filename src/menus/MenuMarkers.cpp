/*
 * Looks for a Camera on the object named "Main Camera" and picks through it, falling back to
 * PickAtScreen when either is absent.
 */
#include "menus/MenuMarkers.hpp"

#include "engine/Picking.hpp"
#include "engine/render/Components.hpp"

namespace game {

GameObject* TouchedObject(const Behaviour& from, Vec2 screenPx) {
    World& w = from.world();
    if (GameObject* o = from.Find("Main Camera"))
        if (Camera* cam = o->get<Camera>()) return PickThrough(w, *cam, screenPx);
    return PickAtScreen(w, screenPx);
}

}  // namespace game
