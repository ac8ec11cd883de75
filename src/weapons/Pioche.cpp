/*
 * Places one of three gadgets, chosen by StatePower, and shows which one is coming. The draw is
 * made at the start and again when the cooldown reaches zero, each time followed by showSign;
 * powerAction then places that gadget and hides its sign. The gadgets are single objects used
 * again and again, so a new use takes back one that is still out.
 */
#include "weapons/Pioche.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {
void Show(const Ref<GameObject>& r, bool on) {
    if (GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

void Pioche::showSign() {
    Show(Logo, true);
    Show(TntLogo, StatePower == kExplosive);
    Show(RockLogo, StatePower == kRock);
    Show(PistonLogo, StatePower == kPiston);
}

void Pioche::startWeapon() {
    drawAbility(3);
    showSign();
    detachOb();
}

// The draw happens on the zero tick alone; drawing on each ready tick would keep changing the
// gadget under the player. The marker works the other way round from the signs: hidden while
// ready, shown after use.
void Pioche::whileReady() {
    if (atCooldown(0)) {
        drawAbility(3);
        showSign();
    }
    if (Sprite* s = marker.get()) s->gameObject().setActive(false);
}

const char* Pioche::abilityName() const {
    return StatePower == kExplosive ? "explosive" : StatePower == kRock ? "rock" : "piston";
}

// At the pickaxe, then two units back along its own x axis, turned by `turn`.
void Pioche::placeAhead(GameObject& o, float turn) {
    // The pickaxe's rotation is taken first because the step follows the object's own axis. From
    // (5, 1) at rotation 0 the gadget lands at (3, 1), at 180 on (7, 1). Only then does it get its
    // final turn.
    o.setPositionAndRotation(gameObject().position(), gameObject().rotation());
    o.translate({-2, 0, 0}, Space::Self);
    o.setRotation(turn);
}

void Pioche::powerAction() {
    Show(Logo, false);
    if (StatePower == kExplosive) {
        if (GameObject* t = Tnt.get()) {
            t->setActive(false);
            t->setPosition(gameObject().position());
            t->setActive(true);
            if (auto* body = t->get<RigidBody>()) body->addImpulse(Power * 15);
            reportSpawn(*t);
        }
        Show(TntLogo, false);
    } else if (StatePower == kRock) {
        if (GameObject* r = Rock.get()) {
            r->setActive(false);
            placeAhead(*r, 0);
            r->setActive(true);
            reportSpawn(*r);
        }
        Show(RockLogo, false);
    } else {
        if (GameObject* p = Piston.get()) {
            p->setActive(false);
            // The half turn points the piston's x axis away from the pickaxe, so it punches
            // outward.
            placeAhead(*p, gameObject().rotation() + 180);
            // Back to the drawn-in position before the piston shows; 0.04 is also where
            // PistonPunch starts its stroke.
            if (GameObject* m = PistonMovible.get())
                m->setLocalPosition({0.04f, 0, m->localPosition().z});
            p->setActive(true);
            reportSpawn(*p);
        }
        Show(PistonLogo, false);
    }
    if (Sprite* s = marker.get()) s->gameObject().setActive(true);
}

void Pioche::Describe(TypeBuilder<Pioche>& t) {
    DescribeCommon(t, Names{});
    t.field("StatePower", &Pioche::StatePower, "the gadget: 0 explosive, 1 rock, 2 piston")
        .field("Tnt", &Pioche::Tnt, "the thrown explosive (a rigid body)")
        .field("Rock", &Pioche::Rock)
        .field("Piston", &Pioche::Piston)
        .field("PistonMovible", &Pioche::PistonMovible, "the piston's moving part")
        .field("Logo", &Pioche::Logo, "the gadget sign")
        .field("TntLogo", &Pioche::TntLogo)
        .field("RockLogo", &Pioche::RockLogo)
        .field("PistonLogo", &Pioche::PistonLogo);
}

}  // namespace game
