/*
 * Steers a body's angle to zero with a speed proportional to the sine of half its tilt, worked out
 * in one tick and applied in the next.
 */
#include "fighter/Equilibre.hpp"

#include <cmath>

#include "engine/core/World.hpp"

namespace game {

void Equilibre::OnStart() {
    rb2D = gameObject().get<RigidBody>();
}

void Equilibre::PhysicsTick() {
    RigidBody* body = rb2D.get();
    if (!body) return;
    // Stun below 1 no longer blocks righting, and its remainder is left as it is.
    if (stun >= 1) {
        stun = (stun - 1) / 1.1f;
    } else {
        body->moveRotation(body->rotation() + revSpeed * Clock::kTickPeriod);
    }
    // The shortest way back to upright: the angle is taken in (-180, 180].
    rot = std::sin(WrapDeg(body->rotation()) * kDegToRad / 2);
    revSpeed = rot * -5000;
}

void Equilibre::Describe(TypeBuilder<Equilibre>& t) {
    t.field("revSpeed", &Equilibre::revSpeed, "turning rate for the next tick, degrees per second")
        .field("stun", &Equilibre::stun, "while 1 or more the part does not right itself");
}

}  // namespace game
