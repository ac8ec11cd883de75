/*
 * Spends the gauge tick by tick while the head whirls, and keeps two more clocks beside it.
 * powerAction() sets RecupHit to 100 and effectDur to 60, and beforeFiring() counts both down: the
 * first bounds the power move, the second the long handle and the knocks of ContactBegin().
 * zeroAtteintGaz marks the refill after the gauge has run out, until it is full again and the line
 * gets its own colour back.
 */
#include "weapons/Hammer.hpp"

#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Hammer::setGaugeColors(Color c) {
    if (LineStrip* l = SwordCharge.get()) l->startColor = l->endColor = c;
}

void Hammer::setHandleLength(float x) {
    if (RigidBody* m = manche.get())
        if (auto* box = m->gameObject().get<BoxCollider>()) box->setSize({x, box->size.y});
}

void Hammer::startWeapon() {
    startGauge();
    if (LineStrip* l = SwordCharge.get()) {
        // Taken before any attack recolours the line, because beforeFiring() restores this colour
        // after the refill.
        Base = l->startColor;
        l->sort.sortingLayer = 3;  // "Foreground"
    }
    setKnockBack(1035, 1.1f);
}

void Hammer::beforeFiring() {
    timeFirsAtt += 1;
    if (Propulsion <= kFull && zeroAtteintGaz) {
        zeroAtteintGaz = false;
        setGaugeColors(Base);
    } else if (zeroAtteintGaz) {
        Powerhit = {};  // no walking order for the whole refill
    }
    RigidBody* head = rbSword.get();
    if (RecupHit <= 0) {
        if (head) head->addForce(direction * maniment * Clock::kTickPeriod);
    } else {
        RecupHit -= 1;
        if (Propulsion <= 0) {
            // Refill steps aside, a gauge at -3.4 rises above 0 after 49 ticks (49 x 0.07 = 3.43),
            // well within the 100 of RecupHit.
            Propulsion += 0.07f;
            setGauge(Propulsion);
            RigidBody* c = corps.get();
            if (c && head) head->addForce(c->velocity());
            if (c)
                if (RigidBody* m = manche.get()) m->addForce(c->velocity());
            // The head whirls towards the aim.
            if (head && Powerhit.x < 0)
                head->addRelativeForce(Vec2{0, speed2} * Clock::kTickPeriod);
            if (head && Powerhit.x > 0)
                head->addRelativeForce(Vec2{0, -speed2} * Clock::kTickPeriod);
        } else {
            Powerhit = {};
            Propulsion = 0;
            if (GameObject* g = Gaz.get()) g->setActive(false);
            zeroAtteintGaz = true;
        }
    }
    if (effectDur >= 0) {
        effectDur -= 1;
        // Runs once per attack: the next tick takes effectDur to -1, where the counting stops.
        if (effectDur == 0) setHandleLength(2.13f);
    }
}

void Hammer::powerAction() {
    effectDur = kHeavy;
    RecupHit = 100;
    // Powerhit is twice the stick, so a raw aim of (1, 0) gives an impulse of (200, 0).
    if (RigidBody* c = corps.get()) c->addImpulse(Powerhit * 100);
    if (GameObject* g = Gaz.get()) g->setActive(true);
    setGaugeColors(PlayerOneOrTwo ? Color(0.8f, 0, 0, 1) : Color(0, 0, 0.8f, 1));
    setHandleLength(6.08f);
}

// The knock takes its strength from the gap between the two centres, not from the head's speed:
// 1.5 apart gives an impulse of 30.
void Hammer::ContactBegin(const Contact& c) {
    if (effectDur <= 0 || !layer::IsFighterBody(c.otherLayer()) || !c.otherBody) return;
    RigidBody* m = manche.get();
    RigidBody* head = rbSword.get();
    if (!m || !head) return;
    // From the handle to the head: the bodies' centres, since both objects sit at the grip.
    c.otherBody->addImpulse((head->worldCenterOfMass() - m->worldCenterOfMass()) * 20);
}

void Hammer::Describe(TypeBuilder<Hammer>& t) {
    DescribeGauge(t, {"the hammer's head, whirled by the power attack", "whirl force",
                      "gauge: 0 empty, -3.4 full", "effect shown during the whirl"});
    t.field("corps", &Hammer::corps, "the fighter's torso")
        .field("manche", &Hammer::manche, "the handle, with a box collider");
}

}  // namespace game
