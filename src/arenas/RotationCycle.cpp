/*
 * Counts ticks and reverses turnSpeed whenever the count passes 150.
 */
#include "arenas/RotationCycle.hpp"

#include "arenas/Motion.hpp"
#include "engine/core/World.hpp"

namespace game {

void rotationCycle::OnStart() {
    sens = world().random().rangeInt(-5, 4);
    // Draws of 1 to 4 flip the authored direction; 0 and below keep it.
    if (sens > 0) turnSpeed = -turnSpeed;
    // Starting halfway centres the swing: at 0.2 degrees per tick it goes 15 out, then 30 back.
    time = 75;
}

void rotationCycle::PhysicsTick() {
    time += 1;
    if (time <= 150) {
        TurnBy(gameObject(), turnSpeed);
    } else {
        time = 0;
        turnSpeed = -turnSpeed;
    }
}

void rotationCycle::Describe(TypeBuilder<rotationCycle>& t) {
    t.field("turnSpeed", &rotationCycle::turnSpeed, "degrees per tick")
        .field("time", &rotationCycle::time, "tick counter of the swing")
        .field("sens", &rotationCycle::sens, "the draw that fixed the first direction");
}

}  // namespace game
