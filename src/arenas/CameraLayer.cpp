/*
 * Shifts the old position before reading the new one, so their difference is one step's movement.
 */
#include "arenas/CameraLayer.hpp"

namespace game {

bool CameraLayer::followCamera() {
    GameObject* cam = Camera.get();
    if (!cam) return false;
    PastCamPos = ActualCamPos;
    ActualCamPos = cam->position().xy();
    return true;
}

}  // namespace game
