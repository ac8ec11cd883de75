/*
 * Runs the hook as a small state machine held in flags and timers. A release spends isGrab, and
 * powerAction() launches the hook with a limit of 60 ticks. ContactBegin() swaps that limit for
 * the draw-back timer and sets Contact; timeline() then hauls the hand, and later draws the hook,
 * until RecuperGrappin() resets the state for the next throw. The haul and its end both depend on
 * the Distance that beginTick() measures.
 */
#include "weapons/Grappin.hpp"

#include <algorithm>

#include "combat/LethalZone.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

// A part of the hook shows and collides, or neither.
void grappin::ShowPart(GameObject* o, bool on) {
    // Only colliders and sprites are switched; the object itself stays active.
    if (!o) return;
    for (const auto& c : o->components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get())) col->setEnabled(on);
        if (auto* s = dynamic_cast<Sprite*>(c.get())) s->enabled = on;
    }
}

RigidBody* grappin::handBody() const {
    GameObject* h = bras.get();
    return h ? h->get<RigidBody>() : nullptr;
}

void grappin::setRope(bool shown) {
    LineStrip* l = filDuGrappin.get();
    if (!l) return;
    // Gathering every point at the hook clears the shape left by an earlier throw; beginTick()
    // then moves only the first and last points.
    Vec2 p = gameObject().position().xy();
    for (int i = 0; i < l->pointCount(); ++i)
        l->setPoint(i, {p.x, p.y, -2});
    l->gameObject().setActive(shown);
}

void grappin::startWeapon() {
    ShowPart(GrabShoot.get(), false);
    if (RigidBody* hook = rb.get()) hook->setConstraints(Constraints::FreezeAll);
    setRope(false);
    isGrab = true;
}

void grappin::beginTick() {
    Vec3 hook = gameObject().position();
    // Without a hand the hook stands in for it, so Distance is 0 and a catch ends in the next
    // timeline().
    Vec3 hand = bras ? bras->position() : hook;
    if (LineStrip* l = filDuGrappin.get()) {
        if (l->pointCount() < 2) l->setPointCount(2);
        l->setPoint(0, {hook.x, hook.y, -2});
        l->setPoint(l->pointCount() - 1, {hand.x, hand.y, -2});
    }
    Vec3 d = hook - hand;
    // This is the squared length, with no root taken: hand and hook 3 apart in x and 4 in y give
    // 25, so tests on Distance compare squares.
    Distance = d.x * d.x + d.y * d.y + d.z * d.z;
}

void grappin::steer() {
    if (RigidBody* hook = rb.get()) hook->addForce(direction * speed * Clock::kTickPeriod);
}

bool grappin::releaseFires() {
    bool launch = isGrab;
    // The flag is spent here and comes back with RecuperGrappin(), so releases while the hook is
    // out launch nothing.
    isGrab = false;
    return launch;
}

void grappin::powerAction() {
    timeGrab = 60;
    LanceGrappin();
    // The impulse must follow LanceGrappin(), which sets the light mass it acts on and clears the
    // velocity; given earlier, the launch would be wiped out.
    if (RigidBody* hook = rb.get()) hook->addImpulse(Power * shoot * 1.2f);
    reportSpawn(gameObject());
}

void grappin::LanceGrappin() {
    timeReturnGrab = -2;
    if (RigidBody* hook = rb.get()) {
        hook->setAngularDrag(1);
        hook->setGravityScale(2);
        hook->setMass(0.1f);
        hook->setLinearDrag(0.05f);
    }
    setRope(false);
    ShowPart(GrabStatic.get(), false);
    // Every flight on the side's weapon layer, as the first one: the special layer it takes in
    // the hand meets no loose object (mines, falling blocks) and no gadget.
    gameObject().setLayer(layer::WeaponOf(gameObject().layer()));
    if (GameObject* shot = GrabShoot.get()) {
        if (auto* body = shot->get<RigidBody>()) body->setConstraints(Constraints::FreezeRotation);
        ShowPart(shot, true);
        if (GameObject* held = GrabStatic.get())
            shot->setPositionAndRotation(held->position(), held->rotation());
    }
    if (RigidBody* hook = rb.get()) hook->setVelocity({0, 0});
    setRope(true);
    BGrabReturn = false;
}

void grappin::RecuperGrappin() {
    // At -2 a timer is idle, since timeline() counts it only while it is above 0.
    timeGrab = -2;
    timeReturnGrab = -2;
    ShowPart(GrabStatic.get(), true);
    if (RigidBody* hook = rb.get()) {
        hook->setMass(0.1f);
        hook->setLinearDrag(0.05f);
    }
    if (GameObject* shot = GrabShoot.get()) {
        if (auto* body = shot->get<RigidBody>()) body->setConstraints(Constraints::FreezeAll);
        ShowPart(shot, false);
    }
    setRope(false);
    directionChosen = false;
    isGrab = true;
    gameObject().setLayer(layer::SpecialOf(gameObject().layer()));
    Contact = false;
    BGrabReturn = false;
}

void grappin::timeline() {
    RigidBody* hook = rb.get();
    const Vec2 hookAt = gameObject().position().xy();
    const Vec2 handAt = bras ? bras->position().xy() : hookAt;
    if (Contact) {
        // The hand is hauled towards the hook.
        if (RigidBody* hand = handBody()) {
            Vec2 u = (hookAt - handAt).normalized();
            // Because Distance is a square, the factor is already 3 from about 1.73 units apart;
            // at 5 units it is 25 clamped to 3.
            float k = std::clamp(Distance, 1.0f, 3.0f);
            hand->movePosition(hand->position() + u * speed * k * Clock::kTickPeriod);
        }
        // The 4 is a square too, so the haul ends within 2 units. The reset also clears
        // BGrabReturn, so the draw-back below is skipped in the same tick.
        if (Distance < 4) RecuperGrappin();
    }
    if (BGrabReturn && hook) {
        float k = std::clamp(Distance, 1.0f, 2.0f);
        // The offset is not normalized, so the hook slows as it nears the hand: a gap of 6 gives a
        // step of 12 times the tick period, a gap of 3 only 6 times.
        hook->movePosition(hook->position() + (handAt - hookAt) * k * Clock::kTickPeriod);
    }
    if (timeGrab > 0) {
        timeGrab -= 1;
        if (timeGrab == 0) RecuperGrappin();
    }
    if (timeReturnGrab > 0) {
        timeReturnGrab -= 1;
        // Set after the draw-back step above, so the hook starts moving on the next tick.
        if (timeReturnGrab == 0) BGrabReturn = true;
    }
}

void grappin::ContactBegin(const sf::Contact& c) {
    if (!c.other) return;
    const std::string& t = c.otherTag();
    const int l = c.otherLayer();
    const bool grips = t == tag::kWall || t == tag::kBouncyGround || t == tag::kGround ||
                       t == tag::kWeapon || t == "blue" || t == "red" || layer::IsFighterBody(l) ||
                       l == layer::kLaserWall;
    // Testing Contact keeps a second touch from restarting the timers during a haul.
    if (grips && l != layer::kExtra && !Contact && !c.other->get<LethalZone>()) {
        // The flight limit is called off, otherwise it would bring the hook back in the middle of
        // the haul.
        timeGrab = -2;
        timeReturnGrab = t == tag::kWeapon ? 20 : 40;
        if (RigidBody* hook = rb.get()) {
            hook->setVelocity({0, 0});
            hook->setGravityScale(0);
            hook->setMass(0.5f);
            hook->setLinearDrag(3.5f);
        }
        setRope(true);
        gameObject().setLayer(layer::WeaponOf(gameObject().layer()));
        Contact = true;
        reportCatch(*c.other, c.point);
    }
    if (t.empty() || t == "Untagged" || l == layer::kExtra) RecuperGrappin();
}

void grappin::Describe(TypeBuilder<grappin>& t) {
    DescribeCommon(t, Names{"power", nullptr, "isBlue", "direction"});
    t.field("bras", &grappin::bras, "the hand, with its own body; the rope ends there")
        .field("filDuGrappin", &grappin::filDuGrappin, "the rope, shown while the hook is out")
        .field("GrabStatic", &grappin::GrabStatic, "the hook as it shows in the hand")
        .field("GrabShoot", &grappin::GrabShoot, "the hook as launched")
        .field("shoot", &grappin::shoot, "launch impulse factor")
        .method("LanceGrappin", &grappin::LanceGrappin)
        .method("RecuperGrappin", &grappin::RecuperGrappin);
}

}  // namespace game
