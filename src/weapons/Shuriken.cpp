/*
 * Throws a star on three releases and dashes on the fourth, chosen by NumberShuriken. The base's
 * Cooldown gates the next release while FireCooldown times the dash. The base reads sound,
 * cooldown and ability name before powerAction(), so the count changes only there. What the dash
 * switches on, beforeFiring() undoes in a later tick.
 */
#include "weapons/Shuriken.hpp"

#include "engine/core/World.hpp"

namespace game {

void Shuriken::showStarSign(bool on) {
    if (Sprite* s = marker.get()) s->enabled = on;
}

void Shuriken::setOwnCollider(bool on) {
    for (const auto& c : gameObject().components())
        if (auto* col = dynamic_cast<Collider*>(c.get())) col->setEnabled(on);
}

void Shuriken::startWeapon() {
    tintMarker(sideColor(1));
    detachOb();
}

// The markers come back at the tick the cooldown runs out: the star's sign while stars
// remain, the flame of the dash after the third.
void Shuriken::whileReady() {
    // Cooldown keeps falling below zero, so the equality lets this run once per cooldown: a star
    // that sets 46 brings its marker back 46 ticks later.
    if (Cooldown != 0) return;
    if (NumberShuriken < 3)
        showStarSign(true);
    else if (GameObject* f = FireCooldownIndic.get())
        f->setActive(true);
}

void Shuriken::beforeFiring() {
    if (FireCooldown <= 0) return;
    FireCooldown -= 1;
    // Set to 120 after this step has run in the firing tick, the count reaches 2 on the 118th
    // later tick, 7 ticks before the cooldown of 125 ends.
    if (FireCooldown != 2) return;
    maniment /= 20;
    if (GameObject* f = fire.get()) f->setActive(false);
    unfadeFighter(PlayerParent.get());
    setOwnCollider(true);
}

void Shuriken::powerAction() {
    if (!dashNext()) {
        showStarSign(false);
        if (GameObject* star = Montagne.get()) {
            placeAtWeapon(*star, 180);
            star->setActive(true);
            if (auto* body = star->get<RigidBody>()) {
                body->addImpulse(Power * 28);
                body->addTorque(static_cast<float>(world().random().rangeInt(-200, 199)));
            }
            reportSpawn(*star);
        }
        NumberShuriken += 1;
        return;
    }
    if (GameObject* f = FireCooldownIndic.get()) f->setActive(false);
    FireCooldown = 120;
    // Paired with the division in beforeFiring(): both factors must stay equal, or the steering
    // force would drift with each dash.
    maniment *= 20;
    if (GameObject* f = fire.get()) f->setActive(true);
    setOwnCollider(false);
    fadeFighter(PlayerParent.get(), 0);
    if (RigidBody* body = rb.get()) body->addImpulse(Power * 50);
    NumberShuriken = 0;
}

void Shuriken::Describe(TypeBuilder<Shuriken>& t) {
    DescribeCommon(t, Names{"Power", "symboleUlt", "isBlue", "direction"});
    t.field("Montagne", &Shuriken::Montagne, "the star that is thrown")
        .field("NumberShuriken", &Shuriken::NumberShuriken, "stars thrown since the last dash")
        .field("FireCooldownIndic", &Shuriken::FireCooldownIndic, "marker of the dash")
        .field("fire", &Shuriken::fire, "flames shown during the dash")
        .field("PlayerParent", &Shuriken::PlayerParent, "the fighter's root")
        .field("PowerAbilityUltime", &Shuriken::PowerAbilityUltime, "sound of the dash");
}

}  // namespace game
