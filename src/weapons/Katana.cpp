#include "weapons/Katana.hpp"

#include "engine/core/World.hpp"

namespace game {

void katana::beforeFiring() {
    if (FireCooldown <= 0) return;
    FireCooldown -= 1;
    // The agility phase ends as the counter passes from 3 to 2.
    if (FireCooldown == 2) {
        tintMarker(Color::White());
        maniment /= kAgilityFactor;
        if (GameObject* f = fire.get()) f->setActive(false);
    }
}

void katana::powerAction() {
    if (GameObject* f = fire.get()) f->setActive(true);
    FireCooldown = kAgility;
    maniment *= kAgilityFactor;
    GameObject* d = Dragon.get();
    if (!d) return;
    // A dragon still flying comes back to the blade and starts afresh.
    d->setActive(false);
    placeAtWeapon(*d);
    d->setActive(true);
    if (auto* body = d->get<RigidBody>()) {
        body->setVelocity({});
        body->addImpulse(Power);
    }
    reportSpawn(*d);
}

void katana::Describe(TypeBuilder<katana>& t) {
    DescribeCommon(t, Names{});
    t.field("fire", &katana::fire, "flaming blade shown during the agility phase")
        .field("FireCooldown", &katana::FireCooldown, "ticks left of the agility phase")
        .field("Dragon", &katana::Dragon, "the homing dragon (a JoystickFollow)");
}

}  // namespace game
