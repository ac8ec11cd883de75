#include "match/WidestView.hpp"

#include <cmath>

#include "engine/physics/Physics.hpp"
#include "fighter/Camera.hpp"

namespace game {

namespace {

// The inner face of a wall: its collider's bounds on the side facing the arena.
bool WallFace(const World& w, const char* name, bool right, float& x) {
    GameObject* o = w.find(name);
    if (!o || !o->activeInHierarchy()) return false;
    Vec2 lo, hi;
    if (auto* c = o->get<sf::BoxCollider>(); c && c->bounds(lo, hi)) {
        x = right ? lo.x : hi.x;
        return true;
    }
    x = o->position().x;
    return true;
}

}  // namespace

ViewRect WidestView(const World& w, float aspect) {
    constexpr float kHeadWidth = 1.2f;    // a head cannot get closer to a wall than its radius
    constexpr float kNoWallsGap = 80.0f;  // fighters' widest distance with the walls off
    float left = 0, right = 0;
    Vec2 centre{0, 7};
    float gap = kNoWallsGap;
    if (WallFace(w, "Limite gauche", false, left) && WallFace(w, "Limite droite", true, right) &&
        right > left) {
        gap = right - left - kHeadWidth;
        centre.x = (left + right) / 2;
    }
    // The camera starts where the fighters' heads are when they stand at their marks.
    if (GameObject* cam = w.find("Main Camera")) {
        const auto* follow = cam->get<cameraDualJoystick>();
        centre.y = follow && follow->started() ? follow->startPosition().y : cam->position().y;
    }
    const float half = cameraDualJoystick::DuelViewSize(gap);
    const Vec2 extent{half * aspect, half};
    return {centre - extent, centre + extent};
}

}  // namespace game
