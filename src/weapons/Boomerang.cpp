/*
 * Moves the weapon between two states, told apart by whether the joint BoomGrab is enabled. A
 * throw disables the joint and launches the body; each tick then measures the squared Distance to
 * the hand and pulls, and the timeline reads that Distance to decide on the catch, the extra pull
 * and the brake. Contacts change the layer and start counters that the timeline runs down. The
 * catch puts the body on the grip and enables the joint again, which makes the next throw
 * possible.
 */
#include "weapons/Boomerang.hpp"

#include "combat/CollisionWeapon.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"
#include "state/Markers.hpp"

namespace game {

// A missing joint counts as not held, and powerAction then refuses to throw.
bool Boomerang::held() const {
    const HingeJoint* j = BoomGrab.get();
    return j && j->enabled();
}

// Not normalised, so a pull built on it grows with the gap; without a hand it is zero and those
// pulls vanish.
Vec2 Boomerang::toHand() const {
    const GameObject* h = bras.get();
    return h ? h->position().xy() - gameObject().position().xy() : Vec2{};
}

void Boomerang::setLayers(int l) {
    gameObject().setLayer(l);
    if (GameObject* o = AutreBoomerang.get()) o->setLayer(l);
}

// Both arms of the boomerang strike alike.
void Boomerang::setHit(float choc, float damage) {
    CollisionWeapon* other = nullptr;
    if (GameObject* o = AutreBoomerang.get()) other = o->get<CollisionWeapon>();
    for (CollisionWeapon* c : {BoomStat.get(), other})
        if (c) {
            c->chocpowerWeapon = choc;
            c->DAMAGE = hitDamage(damage);
        }
}

void Boomerang::setFlying(bool on) {
    if (auto* t = gameObject().get<teleportable>()) t->setEnabled(on);
}

void Boomerang::startWeapon() {
    SpeedReturnFactor = 1;
    BoomStat = gameObject().get<CollisionWeapon>();
    setFlying(false);
    // Must be read before a contact changes the layer, as the timeline puts this value back after
    // the pass-through.
    InitialLayer = gameObject().layer();
    if (HingeJoint* j = BoomGrab.get()) j->setEnabled(true);
}

// Distance to the hand and the return pull, held or flying.
void Boomerang::beginTick() {
    Vec3 d = (bras ? bras->position() : gameObject().position()) - gameObject().position();
    Distance = d.x * d.x + d.y * d.y + d.z * d.z;
    // The vector's length times its square gives the cube: 10 units away the factor on retrunspeed
    // is 10 * 100 / 60, about 17, and 20 units away about 133.
    if (RigidBody* body = rb.get())
        body->addForce(toHand() * retrunspeed * Distance / 60 * SpeedReturnFactor);
}

void Boomerang::powerAction() {
    if (!held()) return;
    RigidBody* body = rb.get();
    if (HingeJoint* j = BoomGrab.get()) j->setEnabled(false);
    if (body) {
        // The arm's swing is wiped out first, so the launch depends on Power and speed alone.
        body->setVelocity({0, 0});
        body->addImpulse(Power * speed * 1.3f);
        body->addTorque(speed * 5);
    }
    // A countdown left from the previous flight would otherwise kick the fresh throw back early.
    timeRecoverBoomerang = 0;
    setHit(13, 0.13f);
    setFlying(true);
    // The pull grown in a long flight is reset at the throw, not at the catch.
    SpeedReturnFactor = 1;
    reportSpawn(gameObject());
}

// Back in the hand: it takes the hand's turn and is set on its grip before the joint holds it
// again (a joint enabled across a gap would yank the arm).
void Boomerang::catchIt() {
    HingeJoint* j = BoomGrab.get();
    RigidBody* body = rb.get();
    const GameObject* hand = bras.get();
    if (j && body && hand) {
        float turn = hand->rotation();
        const RigidBody* held = j->connectedBody.get();
        Vec2 grip =
            held ? held->gameObject().transformPoint(j->connectedAnchor) : hand->position().xy();
        body->setRotation(turn);
        // Takes the turned anchor off the grip so that both joint anchors meet: with no turn, a
        // grip at (5, 5) and an anchor of (1, 0) put the body at (4, 5).
        body->setPosition(grip - Rotate(j->anchor, turn));
    }
    if (j) j->setEnabled(true);
    if (hand) reportCatch(*hand, gameObject().position().xy());
    timeToRetakeBoomerang = 0;
    directionChosen = false;
    setHit(11.5f, 0.07f);
    setFlying(false);
}

void Boomerang::timeline() {
    RigidBody* body = rb.get();
    const Vec2 h = toHand();
    if (!held()) {
        timeToRetakeBoomerang += 1;
        if (timeToRetakeBoomerang > 20) {
            // Without a hand Distance is 0, so this passes on the 21st tick and the joint closes
            // with the body left where it is. A catch zeroes the counter, so the growth below is
            // skipped on that tick.
            if (Distance < 25) catchIt();
            if (timeToRetakeBoomerang > 35) SpeedReturnFactor += 0.055f;
        }
    }
    // Makes up for the cube pull fading near the hand: the factor rises as the gap closes, from
    // about 1.7 at a squared distance of 99 to about 4.2 at 25.
    if (body && !held() && Distance < 100 && timeToRetakeBoomerang > 40)
        body->addForce(h * retrunspeed * (150 - Distance) / 30 * SpeedReturnFactor);
    if (body) {
        Veloce = body->velocity().sqrMagnitude();
        // Brakes above a speed of 50: 60 becomes 40. Veloce keeps the square from before the
        // brake.
        if (Veloce > 2500) body->setVelocity(body->velocity() / 1.5f);
    }
    if (TimeRepear > 0) {
        TimeRepear -= 1;
        // Set to 20 by a contact, the counter reaches 2 after 18 ticks, and the old layer returns
        // then.
        if (TimeRepear <= 2) setLayers(InitialLayer);
    }
    if (timeRecoverBoomerang > 0) {
        timeRecoverBoomerang -= 1;
        // The kick comes at 2, so a start of 80 waits 78 ticks. While free the counter goes back
        // to 40, a kick every 38 ticks; once held it runs out to 0.
        if (timeRecoverBoomerang == 2) {
            if (body) body->addImpulse(h * retrunspeed / 1.5f);
            if (!held()) timeRecoverBoomerang = 40;
        }
    }
}

void Boomerang::ContactBegin(const Contact& c) {
    if (held() || !c.other) return;
    RigidBody* body = rb.get();
    auto restartHit = [&] {
        if (GameObject* e = explosion.get()) {
            // Switching it off and on restarts an effect that is still playing from an earlier
            // hit.
            e->setActive(false);
            e->setActive(true);
            e->setPosition({c.point.x, c.point.y, e->position().z});
        }
    };
    if (layer::IsFighterBody(c.otherLayer())) {
        setLayers(layer::kPassThrough);
        TimeRepear = 20;
        restartHit();
        timeRecoverBoomerang = 80;
        if (body) body->addImpulse(toHand() * retrunspeed / 2.5f);
    }
    if (c.otherTag() == tag::kWeapon) {
        setLayers(layer::kPassThrough);
        TimeRepear = 20;
        timeRecoverBoomerang = 40;
        restartHit();
        if (body) body->addImpulse(toHand() * retrunspeed / 2);
    }
}

void Boomerang::Describe(TypeBuilder<Boomerang>& t) {
    DescribeCommon(t, Names{"power", nullptr, "isBlue", "direction"});
    t.field("bras", &Boomerang::bras, "the hand it flies back to")
        .field("BoomGrab", &Boomerang::BoomGrab, "joint to the hand: enabled while held")
        .field("retrunspeed", &Boomerang::retrunspeed, "return force factor")
        .field("SpeedReturnFactor", &Boomerang::SpeedReturnFactor)
        .field("AutreBoomerang", &Boomerang::AutreBoomerang,
               "a second object whose layer follows the boomerang's")
        .field("explosion", &Boomerang::explosion, "hit effect, restarted at the contact");
}

}  // namespace game
