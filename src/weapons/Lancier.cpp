/*
 * Works a two-handed weapon whose power attack is drawn ahead of time. drawAbility sets
 * StatePower, which is copied into PowerDiff, and PowerDiff then decides both the lit sign and the
 * attack that the next release makes. powerAction spends the drawn ability and draws the next one
 * at its end. A spin also sets rot, which stops steer until timeline clears it from the Cooldown
 * value.
 */
#include "weapons/Lancier.hpp"

#include "engine/core/World.hpp"

namespace game {

void Lancier::markersBlack() {
    tintMarker(Color::Black());
    if (Sprite* s = symboleUlt2.get()) s->color = Color::Black();
}

void Lancier::showDrawn() {
    if (PowerDiff == kSpin) {
        if (Sprite* s = symboleUlt2.get()) s->color = sideColor(1);
    } else {
        tintMarker(sideColor(1));
    }
    if (GameObject* e = ElectricIndic.get()) e->setActive(PowerDiff == kSpin);
}

void Lancier::startWeapon() {
    drawAbility(2);
    PowerDiff = StatePower;
    // Both markers go dark first, because showDrawn lights only the drawn one and leaves the other
    // as it was.
    markersBlack();
    showDrawn();
    if (RigidBody* back = AutreBras.get())
        if (auto* hinge = back->gameObject().get<HingeJoint>()) hinge->setUseLimits(false);
    detachOb(true);  // the burst rises upright wherever the rock lands
}

// The two hands get opposite forces along the same direction, so the weapon turns to it as well as
// moves. During a spin neither force acts.
void Lancier::steer() {
    if (rot) return;
    const float dt = Clock::kTickPeriod;
    if (RigidBody* front = Bras.get()) front->addForce(direction * maniment * dt);
    if (RigidBody* back = AutreBras.get()) back->addForce(-direction * ReculLance * dt);
}

void Lancier::powerAction() {
    markersBlack();
    if (GameObject* e = ElectricIndic.get()) e->setActive(false);
    RigidBody* body = rb.get();
    if (PowerDiff == kSpin) {
        if (GameObject* patch = ElectricPatch.get()) {
            patch->setActive(false);
            patch->setActive(true);
            reportSpawn(*patch);
        }
        // Longer than the usual 200 so that timeline has ticks to work with: 350 down to 250.
        // Starting from 200, already under kSpinEnds, rot would be cleared at once.
        Cooldown = kSpinCooldown;
        rot = true;
        if (body) {
            // The spin keeps the way the body already turns; a body at rest counts as negative.
            float sign = body->angularVelocity() > 0 ? 1.0f : -1.0f;
            body->addTorqueImpulse(20 * sign);
            body->setAngularVelocity(30 * sign);
        }
    } else if (GameObject* burst = Montagne.get()) {
        Vec3 at = marker ? marker->gameObject().position() : gameObject().position();
        burst->setActive(false);
        burst->setPositionAndRotation(at, gameObject().rotation());
        burst->setActive(true);
        if (auto* b = burst->get<RigidBody>()) {
            // The same burst object is used for each throw, so the speed left from the last one is
            // cleared before the new impulse.
            b->setVelocity({});
            b->addImpulse(Power * 25);
        }
        reportSpawn(*burst);
    }
    // Drawn only now, since the branches above still needed the old PowerDiff. The new sign stays
    // dark until whileReady lights it.
    drawAbility(2);
    PowerDiff = StatePower;
}

void Lancier::timeline() {
    if (Cooldown <= kSpinEnds) {
        rot = false;
        return;
    }
    if (PlayerDirection* pd = DirPlayer2.get()) pd->stunBras = 100;
    if (RigidBody* body = rb.get()) body->addTorque(Power.x > 0 ? 150.0f : -150.0f);
}

void Lancier::Describe(TypeBuilder<Lancier>& t) {
    DescribeCommon(t, Names{});
    t.field("Bras", &Lancier::Bras, "the front arm, pushed along the stick")
        .field("AutreBras", &Lancier::AutreBras, "the back arm, pulled back; its hinge limits off")
        .field("ReculLance", &Lancier::ReculLance, "pull of the back hand")
        .field("symboleUlt2", &Lancier::symboleUlt2, "marker of the electric spin")
        .field("ElectricIndic", &Lancier::ElectricIndic, "sign of the electric ability")
        .field("ElectricPatch", &Lancier::ElectricPatch, "the electric effect of the spin")
        .field("Montagne", &Lancier::Montagne, "the thrown ground burst (a rigid body)")
        .field("PowerDiff", &Lancier::PowerDiff, "the drawn ability: 0 burst, 1 spin")
        .field("DirPlayer2", &Lancier::DirPlayer2, "the controller whose arm the spin stuns");
}

}  // namespace game
