/*
 * Runs an axe made of two bodies, the head (this object) and the handle, through the ability held
 * in PowerChoice. The power action mostly sets a flag, Throw, Wind or rage, and the timeline
 * carries the ability on: rage and wind by the value of Cooldown, the throw by Throw and Return. A
 * thrown axe flies free until the delayed ReturnAxe, is pulled in by the timeline, hidden by
 * catchAxe and posed in the hand again by the delayed ActivateAxe. The names given to Invoke are
 * the ones registered in Describe, so both must change together.
 */
#include "weapons/DoubleAxe.hpp"

#include <cmath>

#include "combat/CollisionWeapon.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"
#include "state/Markers.hpp"

namespace game {

Color DoubleAxe::AbilityColor(int choice) {
    switch (choice) {
        case kRage:
            return Color(1, 0, 1, 1);
        case kWind:
            return Color(0, 1, 0, 1);
        default:
            return Color(1, 0, 0, 1);
    }
}

CollisionWeapon* DoubleAxe::handleHits() const {
    GameObject* m = Manche.get();
    return m ? m->get<CollisionWeapon>() : nullptr;
}

// Head and handle are switched alike, because both leave the hand in a throw.
void DoubleAxe::setFlying(bool on) {
    for (GameObject* o : {Manche.get(), &gameObject()})
        if (o)
            if (auto* t = o->get<teleportable>()) t->setEnabled(on);
}

void DoubleAxe::startWeapon() {
    setFlying(false);
    lameChar = gameObject().get<CollisionWeapon>();
    PowerChoice = world().random().rangeInt(0, 2);
    tintMarker(AbilityColor(PowerChoice));
    setKnockBack(1035, 1.1f);
    // The push fields act on the other side: the one around the head throws back its weapons,
    // the wind and the punch its body.
    const uint32_t weapons = otherWeaponsMask();
    const uint32_t body = otherBodyMask();
    if (RadialField* f = KnockBack.get()) f->layerMask = weapons;
    if (AreaField* f = WindParam.get()) f->layerMask = body | weapons;
    if (GameObject* p = axePunch.get())
        for (RadialField* f : p->getInChildren<RadialField>(true))
            f->layerMask = body;
    detachOb();
    // Records how handle and head sit in the held pose, so this has to run while the axe is in the
    // hand. With the hand at 30 and the handle at 120 it keeps 90; a later catch with the hand at
    // 10 then sets the handle to 100.
    if (GameObject* h = bras.get())
        if (GameObject* m = Manche.get()) handleTurn_ = m->rotation() - h->rotation();
    if (GameObject* m = Manche.get()) headTurn_ = gameObject().rotation() - m->rotation();
}

void DoubleAxe::countTicks() {
    // Throw stays set until the catch, so time in the air does not count towards the next attack.
    if (!Throw) Cooldown -= 1;
    timeFirsAtt += 1;
}

void DoubleAxe::rememberAim(Vec2 raw) {
    // A centred stick leaves the last aim in place, so an attack without input still has a
    // direction. A stick of (1, 0) is kept as (2, 0), and the throw's impulse is then (40, 0).
    if (!raw.isZero()) Powerhit = raw * 2;
}

void DoubleAxe::whileReady() {
    tintMarker(AbilityColor(PowerChoice));
}

ClipRef DoubleAxe::powerClip() const {
    if (PowerChoice == kWind) return PowerWind;
    if (PowerChoice == kRage) return ClipRef{};  // the punch sounds at the end of the swing
    return PowerAbility;
}

// The timeline compares Cooldown with fixed values (148 and 128 for the rage, 235 and 10 for the
// wind), so a change of these lengths shifts or cuts those phases unless the values change too.
int32_t DoubleAxe::cooldownLength() const {
    return PowerChoice == kWind ? 250 : PowerChoice == kRage ? 150 : 50;
}

const char* DoubleAxe::abilityName() const {
    return PowerChoice == kWind ? "wind" : PowerChoice == kRage ? "rage" : "throw";
}

void DoubleAxe::powerAction() {
    if (PowerChoice == kThrow) {
        Throw = true;
        // The joint lets go before the impulse, which would otherwise pull on the arm as well.
        if (HingeJoint* j = jointArme.get()) j->setEnabled(false);
        if (RigidBody* head = rbSword.get()) head->addImpulse(Powerhit * 20);
        Invoke("ReturnAxe", 0.5f);
        // Head and handle hit harder in flight; ActivateAxe sets the held values again.
        if (CollisionWeapon* c = lameChar.get()) c->DAMAGE = hitDamage(0.155f);
        if (CollisionWeapon* c = handleHits()) c->DAMAGE = hitDamage(0.085f);
        setFlying(true);
        reportSpawn(gameObject());
    } else if (PowerChoice == kWind) {
        Wind = true;
        windPower = 0;
        // Clears the force before the zone is switched on, so that it opens calm and the timeline
        // builds the gust up.
        if (AreaField* f = WindParam.get()) f->forceMagnitude = 0;
        if (GameObject* v = Vent.get()) {
            // The factor turns radians into degrees. An aim straight up, (0, 2), gives 90, and the
            // zone is turned to 180.
            float angle = std::atan2(Powerhit.y, Powerhit.x) * 57.29578f;
            v->setPositionAndRotation(gameObject().position(), angle + 90);
            v->setActive(true);
            reportSpawn(*v);
        }
    } else {
        // The flag also makes steeringBody return null, so steering does not fight the swing
        // forces of the timeline.
        rage = true;
    }
}

void DoubleAxe::drawNextAbility() {
    // After a wind (2) the upper bound drops to 1, which leaves the throw and the rage.
    PowerChoice = world().random().rangeInt(0, PowerChoice == kWind ? 1 : 2);
}

void DoubleAxe::timeline() {
    RigidBody* head = rbSword.get();
    RigidBody* handle = manche.get();
    if (rage) {
        // The cooldown of 150 serves as the clock: a short pull against the aim above 148, then a
        // stronger push along it until the punch at 128.
        Vec2 f = Cooldown > 148              ? -Powerhit * 200
                 : cooldownBetween(128, 148) ? Powerhit * 500
                                             : Vec2{};
        if (!f.isZero())
            for (RigidBody* b : {handle, head})
                if (b) b->addForce(f);
        if (atCooldown(128)) {
            if (GameObject* p = axePunch.get()) {
                // Switched off, moved and switched on, so the blast starts afresh at the head's
                // present place.
                p->setActive(false);
                p->setPosition(gameObject().position());
                p->setActive(true);
                reportSpawn(*p);
            }
            rage = false;
            play(PowerPunch, 0.6f);
        }
    }
    if (Wind) {
        // One step a tick from 234 on, but no force until the value passes -40: at 194 it is -41
        // and the force about -5.9, at 11 it is -224 and the force -32.
        if (Cooldown < 235) windPower -= 1;
        if (windPower < -40)
            if (AreaField* f = WindParam.get()) f->forceMagnitude = windPower / 7;
        if (atCooldown(10)) {
            windPower = 0;
            if (AreaField* f = WindParam.get()) f->forceMagnitude = 0;
            Wind = false;
        }
    }
    if (Return && head) {
        // Without a hand the head counts as already there: the squared distance is 0 and the axe
        // is caught on the first returning tick.
        Vec2 hand = bras ? bras->position().xy() : head->position();
        Vec2 toHand = hand - head->position();
        float d = toHand.sqrMagnitude();
        // Distance holds the squared gap capped at 3. From 10 units away the force is 10 * 3 = 30;
        // within about 1.7 units it fades with the cube of the gap.
        Distance = d < 0 ? 0 : d > 3 ? 3 : d;
        head->addForce(toHand * Distance);
        // Two brakes that can act in the same tick: a speed of 120 is cut to 80, then, within
        // about 32 units of the hand, to about 73. The second keeps the axe from swinging past the
        // hand again and again.
        if (head->velocity().sqrMagnitude() > 10000) head->setVelocity(head->velocity() / 1.5f);
        if (d < 1000) head->setVelocity(head->velocity() / 1.1f);
        if (d < 20) catchAxe();
    }
    // Comes after the possible catch, which clears Throw, so the wave's collider goes off in the
    // same tick.
    if (Collider* wave = electricChocWave.get())
        if (wave->enabled() && !Throw) wave->setEnabled(false);
}

// Caught: the axe goes out of sight and comes back in the hand a moment later.
void DoubleAxe::catchAxe() {
    // Reported while the head is still where it was caught, before it is hidden and moved.
    if (GameObject* h = bras.get()) reportCatch(*h, gameObject().position().xy());
    setFlying(false);
    Throw = false;
    Return = false;
    // The limits stay off while the parts are moved; ActivateAxe sets them again once the pose is
    // right.
    if (HingeJoint* j = jointArme.get()) j->setUseLimits(false);
    if (GameObject* m = Manche.get()) m->setActive(false);
    gameObject().setActive(false);
    // The call has to reach an object that is inactive by then, since it is what switches the head
    // back on.
    Invoke("ActivateAxe", 0.02f);
}

// Back in the hand in its held pose: the handle on the hand's grip at its held turn, the head
// on the handle; both still.
void DoubleAxe::ActivateAxe() {
    if (CollisionWeapon* c = lameChar.get()) c->DAMAGE = hitDamage(0.04f);
    if (CollisionWeapon* c = handleHits()) c->DAMAGE = hitDamage(0.0075f);
    GameObject* m = Manche.get();
    HingeJoint* grip = jointArme.get();
    GameObject* hand = bras.get();
    if (m && grip && hand) {
        const RigidBody* held = grip->connectedBody.get();
        Vec2 at =
            held ? held->gameObject().transformPoint(grip->connectedAnchor) : hand->position().xy();
        float turn = hand->rotation() + handleTurn_;
        // Moves the handle so that its own anchor, turned, falls on the hand's grip point.
        Vec2 p = at - Rotate(grip->anchor, turn);
        m->setPositionAndRotation({p.x, p.y, m->position().z}, turn);
        if (HingeJoint* blade = jointLame.get()) {
            float headTurn = turn + headTurn_;
            // Reads the handle's new transform, so the handle must be placed before the head.
            Vec2 q = m->transformPoint(blade->connectedAnchor) - Rotate(blade->anchor, headTurn);
            gameObject().setPositionAndRotation({q.x, q.y, gameObject().position().z}, headTurn);
        }
    }
    if (m) m->setActive(true);
    gameObject().setActive(true);
    if (grip) {
        // The joint closes only after both parts are in place; closed across a gap it would jerk
        // the arm.
        grip->setEnabled(true);
        grip->setUseLimits(true);
    }
    // Speed left over from the flight would pull at the joints just closed.
    for (RigidBody* b : {rbSword.get(), manche.get()})
        if (b) {
            b->setVelocity({0, 0});
            b->setAngularVelocity(0);
        }
}

void DoubleAxe::sendShockWave(Vec2 at) {
    // Only the outward flight can send the wave. Its collider then stays on until the timeline
    // clears it after the catch, so the check below lets further contacts of the same throw pass
    // without effect.
    if (!Throw || Return) return;
    Collider* wave = electricChocWave.get();
    GameObject* look = ElectricWaveEffect.get();
    if (!wave || wave->enabled() || (look && look->activeSelf())) return;
    wave->setEnabled(true);
    if (look) {
        look->setPosition({at.x, at.y, look->position().z});
        look->setActive(true);
        reportSpawn(*look);
    }
}

void DoubleAxe::ContactBegin(const Contact&) {
    // Uses the head's position, not the contact point.
    sendShockWave(gameObject().position().xy());
}

void DoubleAxe::Describe(TypeBuilder<DoubleAxe>& t) {
    DescribeCommon(t, Names{nullptr, "IndicColor", "isBlue", "direction"});
    t.field("rbSword", &DoubleAxe::rbSword, "the head, steered and thrown")
        .field("Manche", &DoubleAxe::Manche, "the handle")
        .field("manche", &DoubleAxe::manche, "the handle's body")
        .field("jointArme", &DoubleAxe::jointArme, "holds the axe in the hand")
        .field("jointLame", &DoubleAxe::jointLame, "joins head and handle")
        .field("bras", &DoubleAxe::bras, "the hand the thrown axe returns to")
        .field("PowerChoice", &DoubleAxe::PowerChoice, "next ability: 0 throw, 1 rage, 2 wind")
        .field("axePunch", &DoubleAxe::axePunch, "punch blast at the end of the rage swing")
        .field("Vent", &DoubleAxe::Vent, "the wind zone")
        .field("WindParam", &DoubleAxe::WindParam, "the wind zone's force field")
        .field("electricChocWave", &DoubleAxe::electricChocWave,
               "shock-wave collider of a thrown axe")
        .field("ElectricWaveEffect", &DoubleAxe::ElectricWaveEffect, "its look")
        .field("PowerWind", &DoubleAxe::PowerWind, "sound of the wind")
        .field("PowerPunch", &DoubleAxe::PowerPunch, "sound of the punch")
        .method("ReturnAxe", &DoubleAxe::ReturnAxe)
        .method("ActivateAxe", &DoubleAxe::ActivateAxe)
        .method("removeRage", &DoubleAxe::removeRage);
}

}  // namespace game
