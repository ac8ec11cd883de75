/*
 * Drives each dash from the Cooldown counter: powerAction() stops the collected bodies, and
 * timeline() launches them at 19, halves their speed at 10 and again at 5, and ends the dash
 * there. numberOfUlt carries over from one attack to the next and picks the stronger speed for the
 * second. Dash gates these steps.
 */
#include "weapons/Knife.hpp"

#include "engine/core/World.hpp"

namespace game {

void Knife::startWeapon() {
    Dash = false;
    rigid.clear();
    // The bodies are collected once, so one added to the fighter later takes no part in the
    // dashes.
    if (GameObject* p = PlayerParent.get())
        for (RigidBody* b : p->getInChildren<RigidBody>(true))
            rigid.push_back(b);
    setKnockBack(1006, 1.2f);
    tintMarker(sideColor(1));
}

void Knife::beginTick() {
    if (RigidBody* c = corps.get()) c->addForce(c->velocity());
}

void Knife::steer() {
    if (RigidBody* body = steeringBody()) body->addForce(direction * maniment);
}

void Knife::setVelocities(Vec2 v) {
    for (auto& r : rigid)
        if (RigidBody* b = r.get()) b->setVelocity(v);
}

void Knife::scaleVelocities(float f) {
    for (auto& r : rigid)
        if (RigidBody* b = r.get()) b->setVelocity(b->velocity() * f);
}

void Knife::powerAction() {
    Dash = true;
    setVelocities({});
    if (GameObject* t = Trace.get()) {
        Restart(*t);
        reportSpawn(*t);
    }
}

void Knife::timeline() {
    if (Dash) {
        if (atCooldown(19)) setVelocities(Power * (numberOfUlt == 0 ? kFirstDash : kSecondDash));
        if (atCooldown(10)) scaleVelocities(0.5f);
        if (atCooldown(5)) {
            // With an aim of length 1, the first dash's 35 is down to 8.75 here, other forces
            // aside.
            scaleVelocities(0.5f);
            numberOfUlt += 1;
            if (numberOfUlt >= 2) {
                tintMarker(Color::White());
                Cooldown = kPairCooldown;
                numberOfUlt = 0;
            }
            // Needed because the long wait counts down from 200 through 19, 10 and 5 again, which
            // would otherwise launch another dash.
            Dash = false;
        }
        if (Cooldown > 9)
            if (RigidBody* body = rb.get()) body->addForce(Power * maniment * 5);
    }
    if (atCooldown(0)) tintMarker(sideColor(0.7f));
}

void Knife::Describe(TypeBuilder<Knife>& t) {
    DescribeCommon(t, Names{"YoyoPower", "ImageIsReady", "IsBlue", "YoyoMoove"});
    t.field("corps", &Knife::corps, "the fighter's torso")
        .field("PlayerParent", &Knife::PlayerParent, "the fighter's root")
        .field("Trace", &Knife::Trace, "the slice object restarted at each dash");
}

}  // namespace game
