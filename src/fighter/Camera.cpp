/*
 * Moves a camera towards a target by a share of the remaining gap per step, so it slows down as it
 * arrives. The match camera picks target, gain and view size from the game mode each frame, while
 * the simple follower has one target and runs on physics ticks.
 */
#include "fighter/Camera.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void cameraDualJoystick::OnStart() {
    if (!cam) cam = gameObject().get<Camera>();
    if (Camera* c = cam.get()) c->viewSize = tailleCamera;
    SmouthCamera = tailleCamera;
    SkinChoose = GameManager::instance(world());
    start_ = gameObject().position().xy();
}

void cameraDualJoystick::FrameTick() {
    GameObject* a = Joueur.get();
    GameObject* b = Joueur2.get();
    GameManager* gm = SkinChoose.get();
    // Both fighters are required in every mode, even where one alone is followed; otherwise the
    // camera stays where it is.
    if (!a || !b || !gm) return;
    Vec2 j1 = a->position().xy(), j2 = b->position().xy();
    Vec2 c = gameObject().position().xy();
    float d = Distance(j1, j2);
    float dt = world().clock().frameDelta;
    Vec2 target;
    float gx = 3, gy = 3;
    bool resize = true;
    float size = tailleCamera;
    if (gm->Survival && gm->TwoPlayerSurvival) {
        target = (j1 + j2) / 2;
        gx = 10;
        size = std::max(11.69f + (d - 16.9f) / 10, TwoPlayerFocusValue);
    } else if (gm->Survival) {
        target = j1;
        // The view size stays as the last resize or OnStart left it.
        resize = false;
    } else if (gm->OnePlayer) {
        // Weighted five to one towards the first fighter: at x 0 and 12 the target is 2, not the
        // midpoint 6. Fighters 26.9 apart give a size of 13.69.
        target = (j1 * 5 + j2) / 6;
        size = 11.69f + (d - 16.9f) / 5;
    } else {
        target = (j1 + j2) / 2;
        size = DuelViewSize(d);
    }
    xpos = (delay + target.x - c.x) * gx;
    ypos = (target.y - c.y) * gy;
    // At 60 frames per second a gain of 3 closes 5 percent of the gap per frame, and a gain of 10
    // about 17 percent.
    gameObject().translate({xpos * dt, ypos * dt, 0});
    if (resize) {
        tailleCamera = size;
        if (Camera* cm = cam.get()) cm->viewSize = size;
    }
}

void cameraDualJoystick::Describe(TypeBuilder<cameraDualJoystick>& t) {
    t.field("Joueur", &cameraDualJoystick::Joueur, "the blue (or the human) fighter")
        .field("Joueur2", &cameraDualJoystick::Joueur2, "the red fighter")
        .field("delay", &cameraDualJoystick::delay, "horizontal offset of the target")
        .field("tailleCamera", &cameraDualJoystick::tailleCamera, "view half-height at start")
        .field("cam", &cameraDualJoystick::cam)
        .field("TwoPlayerFocusValue", &cameraDualJoystick::TwoPlayerFocusValue,
               "smallest view size in two-player survival");
}

void camerafollow::PhysicsTick() {
    GameObject* target = Joueur.get();
    if (!target) return;
    Vec2 t = target->position().xy(), o = gameObject().position().xy();
    xpos = (delay + t.x - o.x) * 3;
    ypos = (t.y - o.y) * 3;
    gameObject().translate({xpos * Clock::kTickPeriod, ypos * Clock::kTickPeriod, 0});
}

void camerafollow::Describe(TypeBuilder<camerafollow>& t) {
    t.field("Joueur", &camerafollow::Joueur, "object to follow")
        .field("delay", &camerafollow::delay);
}

}  // namespace game
