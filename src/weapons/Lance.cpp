/*
 * Turns one attack into a series of jabs by sliding the hinge's anchor back and forth while
 * Cooldown is above 130. AbilityMelee selects the form: short strokes while it is set, and once it
 * has dropped, longer ones at twice the step with an extra push between 110 and 130. AvantArriere
 * holds the direction of the current stroke. The weapon's body and the arm are kept from turning
 * from 195 down to 130.
 */
#include "weapons/Lance.hpp"

#include "engine/core/World.hpp"

namespace game {

void Lance::startWeapon() {
    AbilityMelee = true;
    tintMarker(sideColor(1));
}

void Lance::steer() {
    if (RigidBody* body = rb.get()) body->addForce(direction * speed * Clock::kTickPeriod);
}

void Lance::stopTorso() {
    for (auto* r : {&corps1, &corps2})
        if (RigidBody* b = r->get()) b->setVelocity({});
}

void Lance::setAnchorY(float y) {
    if (HingeJoint* j = JointManche.get()) j->setAnchor({0, y});
}

void Lance::freeze(bool on) {
    Constraints c = on ? Constraints::FreezeRotation : Constraints::None;
    if (RigidBody* body = rb.get()) body->setConstraints(c);
    if (GameObject* a = bras.get())
        if (auto* arm = a->get<RigidBody>()) arm->setConstraints(c);
}

void Lance::powerAction() {
    stopTorso();
    NewAnchorSpeed = NewAnchorSpeedReturn = AbilityMelee ? 0.08f : 0.16f;
    // Already true, so the first stroke plays no clip in timeline(); each return stroke clears it,
    // and the next forward one plays the clip once.
    avant = true;
}

void Lance::timeline() {
    RigidBody* body = rb.get();
    const float dt = Clock::kTickPeriod;
    if (Cooldown > 195 && body) body->addForce(Power * speed * 20 * dt);
    if (atCooldown(195)) freeze(true);
    // The slide below runs only above 130, so it does not move the anchor again once it is put
    // back at rest here.
    if (atCooldown(130)) {
        setAnchorY(-0.1f);
        freeze(false);
    }
    if (Cooldown > 130) {
        if (Cooldown > 193 && !AbilityMelee)
            for (auto* r : {&corps1, &corps2})
                if (RigidBody* b = r->get()) b->setVelocity(b->velocity() / 2);
        HingeJoint* j = JointManche.get();
        float a = j ? j->anchor.y : 0;
        if (!AvantArriere) {
            a += NewAnchorSpeed;
            if (body) body->addForce(Power * 5 * speed * dt);
            if (!avant) {
                play(PowerAbility, 1);
                avant = true;
            }
        } else {
            a -= NewAnchorSpeedReturn / 1.5f;
            avant = false;
        }
        setAnchorY(a);
        // From -0.1, a short jab reaches 0.70 in 10 steps of 0.08 and turns back at two thirds of
        // that pace; the long form takes 14 steps of 0.16 to 2.14.
        if (a > (AbilityMelee ? 0.65f : 2.0f)) {
            AvantArriere = true;
            stopTorso();
        }
        if (a < -0.1f) {
            AvantArriere = false;
            stopTorso();
        }
    }
    if (!AbilityMelee && cooldownBetween(110, 130) && body) body->addForce(Power * speed * 5 * dt);
    if (atCooldown(0)) {
        AbilityMelee = true;
        tintMarker(sideColor(1));
    }
    // The count goes on below 0, so waiting this long without an attack is what readies the long
    // form.
    if (atCooldown(-kChargeAfter)) {
        AbilityMelee = false;
        tintMarker(sideColor(0.3f));
    }
}

void Lance::Describe(TypeBuilder<Lance>& t) {
    DescribeCommon(t, Names{"YoyoPower", "ImageIsReady", "IsBlue", "YoyoMoove"});
    t.field("JointManche", &Lance::JointManche, "the hinge holding the shaft; its anchor slides")
        .field("NewAnchorSpeed", &Lance::NewAnchorSpeed, "forward slide per tick")
        .field("NewAnchorSpeedReturn", &Lance::NewAnchorSpeedReturn, "return slide per tick")
        .field("corps1", &Lance::corps1, "a torso part, stopped at each end of a jab")
        .field("corps2", &Lance::corps2, "the other torso part")
        .field("bras", &Lance::bras, "the arm, held straight during the thrust");
}

}  // namespace game
