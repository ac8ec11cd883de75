/*
 * Drives the ragdoll tick by tick: parts turn back to upright, feet push a body up after contacts,
 * legs swing in opposite phases, and a pick-up enlarges a group. The foot's contact callbacks set
 * state that later physics ticks act on, while paired legs read each other's angle and may write
 * each other's phase. OnStart caches components, and the tick code tests them for null, so a part
 * lacking one skips that step.
 */
#include "fighter/Balance.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game {

void Equilibre::OnStart() {
    rb2D = gameObject().get<RigidBody>();
}

void Equilibre::PhysicsTick() {
    RigidBody* body = rb2D.get();
    if (!body) return;
    // Stun loses one and is then divided by 1.1 each tick, so it ends sooner than its value
    // suggests: 3 becomes 1.82, then 0.74, and righting resumes on the third tick.
    if (stun >= 1) {
        stun = (stun - 1) / 1.1f;
    } else {
        body->moveRotation(body->rotation() + revSpeed * Clock::kTickPeriod);
    }
    // The shortest way back to upright: the angle is taken in (-180, 180].
    rot = std::sin(WrapDeg(body->rotation()) * kDegToRad / 2);
    // Computed even while stunned, so the first free tick starts from the current tilt. The sine
    // of the half angle is largest when the part is upside down, where a full-angle sine would
    // give zero: 10 degrees gives about -436 degrees per second, 180 gives -5000.
    revSpeed = rot * -5000;
}

void Equilibre::Describe(TypeBuilder<Equilibre>& t) {
    t.field("revSpeed", &Equilibre::revSpeed, "turning rate for the next tick, degrees per second")
        .field("stun", &Equilibre::stun, "while 1 or more the part does not right itself");
}

void Pied::PhysicsTick() {
    if (haut)
        if (RigidBody* body = rg.get())
            body->movePosition(body->position() + jump * Clock::kTickPeriod);
    // The push comes before the count, so a start at 0 gives 101 pushed ticks and a start at 85
    // gives 16, unless a contact ends first.
    TimeControll += 1;
    if (TimeControll > 100) haut = false;
}

void Pied::ContactBegin(const Contact& c) {
    const std::string& tag = c.otherTag();
    if (tag == "sol") {
        TimeControll = 0;
        jump.y = puissanceJump + 5.5f;
        haut = true;
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
    } else if (tag == "rebond") {
        TimeControll = 85;
        jump.y = 25;
        haut = true;
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
    }
}

void Pied::ContactEnd(const Contact& c) {
    // Losing contact with anything ends the push, whatever its tag; the controller is told for the
    // two ground tags.
    haut = false;
    const std::string& tag = c.otherTag();
    if (tag == "sol" || tag == "rebond")
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
}

void Pied::Describe(TypeBuilder<Pied>& t) {
    t.field("rg", &Pied::rg, "the body part the foot pushes up")
        .field("jump", &Pied::jump, "push velocity; x authored, y set at each ground contact")
        .field("puissanceJump", &Pied::puissanceJump, "push strength on ordinary ground")
        .field("DirectionJoueur", &Pied::DirectionJoueur, "the fighter's movement controller");
}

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
    // Uses the direction left by the previous tick, since the phase is settled further down. Legs
    // in no phase turn too.
    if (RigidBody* body = rb.get())
        body->moveRotation(body->rotation() + revSpeed * direction * Clock::kTickPeriod);
    HingeJoint* ankle = ankle_.get();
    if (ankle) {
        // If steering and weapon push disagree, the positive one wins.
        if (bx > 0.1f || wx > 0.1f)
            ankle->setLimits(0, 90);
        else if (bx < -0.1f || wx < -0.1f)
            ankle->setLimits(-90, 0);
        if (bx == 0 && wx == 0) {
            if (state == 1) ankle->setLimits(-40, 0);
            if (state == 2) ankle->setLimits(0, 40);
        }
    }
    if (state != 1 && state != 2) return;
    direction = state == 1 ? -1.0f : 1.0f;
    time += 1;
    Jambe* other = autrejambe.get();
    // Separates legs that share a phase by flipping the partner. Waiting for a count of 3 gives
    // the partner time to switch by itself first.
    if (time >= 3 && other && other->state == state) other->state = state == 1 ? 2 : 1;
    if (std::fabs(bx) > 0.4f || std::fabs(wx) > 0.4f) {
        float otherAngle = other ? other->anglejambe : 0;
        // Both legs must be past 45 degrees on opposite sides, so the slower leg sets the stride.
        // Without a partner the other angle reads 0 and no switch happens.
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

void ColideResetJump::OverlapBegin(const Overlap& o) {
    int layer = o.otherLayer();
    if ((layer != 9 && layer != 11) || !mutation) return;
    // Cleared before the scaling, so a second overlap cannot enlarge the group again.
    mutation = false;
    Stickman = o.other;
    gameObject().setActive(false);
    GameObject* group = o.other->parent() ? o.other->parent() : o.other;
    for (RigidBody* rb : group->getInChildren<RigidBody>(true)) {
        Vec3 s = rb->gameObject().localScale();
        rb->gameObject().setLocalScale({1.3f * s.x, 1.3f * s.y, 0});
    }
}

void ColideResetJump::Describe(TypeBuilder<ColideResetJump>& t) {
    t.field("mutation", &ColideResetJump::mutation, "the pick-up is still available");
}

}  // namespace game
