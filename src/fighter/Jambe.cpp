/*
 * Alternates a leg between two swing phases while its partner takes the opposite one. Each tick
 * records the hip angle, turns the leg, limits the ankle and then settles the phase; the partner
 * reads the recorded angle for its own decision.
 */
#include "fighter/Jambe.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game {

void Jambe::OnStart() {
    if (GameObject* d = DirectionBras.get()) BrasMove = d->get<PlayerDirection>();
    if (GameObject* o = jambe2.get()) autrejambe = o->get<Jambe>();
    hip_ = gameObject().get<HingeJoint>();
    if (GameObject* p = pied.get()) ankle_ = p->get<HingeJoint>();
    if (!rb) rb = gameObject().get<RigidBody>();
}

void Jambe::PhysicsTick() {
    PlayerDirection* move = BrasMove.get();
    float bx = move ? move->direction.x : 0;
    float wx = WeaponMoove.x;
    if (HingeJoint* h = hip_.get()) anglejambe = h->jointAngle();
    if (RigidBody* body = rb.get())
        body->moveRotation(body->rotation() + revSpeed * direction * Clock::kTickPeriod);
    HingeJoint* ankle = ankle_.get();
    if (ankle) {
        if (bx > 0.1f || wx > 0.1f)
            ankle->setLimits(0, 90);
        else if (bx < -0.1f || wx < -0.1f)
            ankle->setLimits(-90, 0);
        // At exactly zero input the phase picks the ankle's side. A small input between 0 and 0.1
        // leaves the last limits in force.
        if (bx == 0 && wx == 0) {
            if (state == 1) ankle->setLimits(-40, 0);
            if (state == 2) ankle->setLimits(0, 40);
        }
    }
    if (state != 1 && state != 2) return;
    // Set after this tick's rotation and before the switch below: a leg that switches in tick 10
    // updates its direction in tick 11 and turns the other way from tick 12.
    direction = state == 1 ? -1.0f : 1.0f;
    time += 1;
    Jambe* other = autrejambe.get();
    // If both legs start in phase 1, the first to count to 3 sets the other to 2; the partner's
    // own check then finds the phases different and does nothing.
    if (time >= 3 && other && other->state == state) other->state = state == 1 ? 2 : 1;
    if (std::fabs(bx) > 0.4f || std::fabs(wx) > 0.4f) {
        float otherAngle = other ? other->anglejambe : 0;
        if (state == 1 && anglejambe > 45 && otherAngle < -45) {
            state = 2;
            time = 0;
        } else if (state == 2 && anglejambe < -45 && otherAngle > 45) {
            state = 1;
            time = 0;
        }
    }
}

void Jambe::Describe(TypeBuilder<Jambe>& t) {
    t.field("jambe2", &Jambe::jambe2, "the other leg")
        .field("rb", &Jambe::rb, "this leg's body")
        .field("state", &Jambe::state, "gait phase: 1 or 2; other values leave the leg idle")
        .field("DirectionBras", &Jambe::DirectionBras, "object carrying the fighter's controller")
        .field("revSpeed", &Jambe::revSpeed, "turning rate, degrees per second")
        .field("pied", &Jambe::pied, "this leg's foot (carries the ankle joint)")
        .field("WeaponMoove", &Jambe::WeaponMoove, "push written by weapons with a power move");
}

}  // namespace game
