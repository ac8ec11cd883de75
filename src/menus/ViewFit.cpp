/*
 * Recomputes a camera's viewSize at start and on each frame, so a changed screen size is picked
 * up.
 */
#include "menus/ViewFit.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace game {

void ViewFit::fit() {
    Camera* cam = camera ? camera.get() : gameObject().get<Camera>();
    if (!cam || !world().hasInput()) return;
    Vec2 screen = world().input().screenSize();
    // Avoids dividing by a zero width; the camera keeps its previous size.
    if (!(screen.x > 0 && screen.y > 0)) return;
    // With the default 16 by 10, a 1000x1000 screen gives max(10, 16) = 16 and a 2000x1000 screen
    // max(10, 8) = 10.
    cam->viewSize = std::max(halfHeight, halfWidth * screen.y / screen.x);
}

void ViewFit::Describe(TypeBuilder<ViewFit>& t) {
    t.order(-100)
        .field("camera", &ViewFit::camera, "the camera to fit (default: the one on this object)")
        .field("halfWidth", &ViewFit::halfWidth, "half width of the layout, world units")
        .field("halfHeight", &ViewFit::halfHeight, "half height of the layout, world units");
}

}  // namespace game
