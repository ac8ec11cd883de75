/*
 * Settles the direction once at start, then counts physics ticks.
 */
#include "match/RoundGo.hpp"

#include "engine/core/World.hpp"

namespace game {

void roundGo::OnStart() {
    // The four values above 0, out of ten, reverse the authored sign.
    sens = world().random().rangeInt(-5, 4);
    if (sens > 0) turnSpeed = -turnSpeed;
}

void roundGo::PhysicsTick() {
    time += 1;
    if (time > 150) gameObject().rotate(turnSpeed);
}

void roundGo::Describe(TypeBuilder<roundGo>& t) {
    t.field("turnSpeed", &roundGo::turnSpeed, "degrees per tick");
}

}  // namespace game
