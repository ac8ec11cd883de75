/*
 * Answers a weapon's contacts with a burst at the contact point. Bodies are pushed by the burst's
 * radial field; against another weapon the field is zero and the push comes from two recoil
 * impulses instead.
 */
#include "combat/KnockBackWeapon.hpp"

#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void KnockBackWeapon::ContactBegin(const Contact& c) {
    GameObject* fx = explosion.get();
    const std::string& tag = c.otherTag();
    bool body = tag == tag::kWeakPoint || tag == tag::kLimb || tag == tag::kHead;
    if (!body && tag != tag::kWeapon) return;
    if (fx) {
        // Off before the changes and on after them, so a burst still active from the last strike
        // is activated again with the new force and place.
        fx->setActive(false);
        if (auto* f = fx->get<RadialField>()) f->forceMagnitude = body ? KnockForce : 0;
        fx->setPosition(Vec3(c.point, fx->position().z));
        fx->setActive(true);
    }
    if (tag == tag::kWeapon) {
        Vec2 from = bras ? bras->position().xy() : gameObject().position().xy();
        // Points from the arm to the other weapon: with that weapon straight to the right, u is
        // (1, 0) and the torso gets (-100, 0).
        Vec2 u = (c.other->position().xy() - from).normalized();
        if (auto* rb = gameObject().get<RigidBody>()) rb->addImpulse(-u * 30);
        if (RigidBody* t = corps.get()) t->addImpulse(-u * 100);
    }
}

void KnockBackWeapon::Describe(TypeBuilder<KnockBackWeapon>& t) {
    t.field("explosion", &KnockBackWeapon::explosion, "knock burst with a radial field")
        .field("KnockForce", &KnockBackWeapon::KnockForce, "burst force against bodies")
        .field("bras", &KnockBackWeapon::bras, "the arm holding the weapon")
        .field("corps", &KnockBackWeapon::corps, "the torso that takes the recoil");
}

}  // namespace game
