/*
 * Steers the tip of a lash by forces and lets it strike harder for a short while. Each reading of
 * the stick moves a target point, and the timeline pulls the tip towards it. The power action
 * starts the crack by raising the tip's damage and enabling its zone; the timeline counts the
 * ticks down and endCrack puts both back.
 */
#include "weapons/Fouet.hpp"

#include "combat/CollisionWeapon.hpp"
#include "engine/core/World.hpp"

namespace game {

CollisionWeapon* fouet::tipHits() const {
    RigidBody* tip = rb.get();
    return tip ? tip->gameObject().get<CollisionWeapon>() : nullptr;
}

void fouet::startWeapon() {
    if (LineStrip* l = filDuYoyo.get()) nbFilCoin = l->pointCount();
    if (nbFilCoin < 4) nbFilCoin = 4;
    startLine();
    if (Collider* z = CrackZone.get()) z->setEnabled(false);
    // Read before the first crack, since endCrack restores the tip's damage from it.
    if (CollisionWeapon* c = tipHits()) heldDamage_ = c->DAMAGE;
}

// The stick vector as read drives the target; the aim of the crack is the last non-zero one.
void fouet::rememberAim(Vec2 raw) {
    YoyoMoove = raw;
    if (!direction.isZero()) Power = direction;
    if (GameObject* target = PositionCible.get()) {
        Vec3 hand = Bras ? Bras->position() : gameObject().position();
        // A stick of (0.5, 0) puts the target 20 units to the right of the hand; a centred one
        // puts it on the hand, which draws the lash back.
        target->setPosition({hand.x + raw.x * 40, hand.y + raw.y * 40, hand.z});
    }
}

void fouet::powerAction() {
    RigidBody* tip = rb.get();
    if (!tip) return;
    tip->addImpulse(Power * crackImpulse);
    // Needs a crackTicks of at least 1: from 0 the countdown does not start and endCrack is not
    // reached.
    crack = crackTicks;
    if (Collider* z = CrackZone.get()) z->setEnabled(true);
    if (CollisionWeapon* c = tipHits()) {
        c->DAMAGE = hitDamage(crackDamage);
        c->TimeCollision = -1;
    }
    setTrail(Color::White());
    if (GameObject* f = CrackFlash.get()) {
        // Off and on again, so the flash restarts at the tip even if the last one is still
        // showing.
        f->setActive(false);
        f->setPosition(tip->gameObject().position());
        f->setActive(true);
        reportSpawn(*f);
    }
}

void fouet::endCrack() {
    if (Collider* z = CrackZone.get()) z->setEnabled(false);
    if (CollisionWeapon* c = tipHits()) c->DAMAGE = heldDamage_;
}

void fouet::timeline() {
    RigidBody* tip = rb.get();
    if (!tip) return;
    freeWhenSpent(*tip);
    tip->addForce(YoyoMoove * speed * Clock::kTickPeriod);
    if (const GameObject* target = PositionCible.get()) {
        Vec3 d = target->position() - tip->gameObject().position();
        float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        // The offset times its squared length: 2 units away gives 8, 4 units away 64, each scaled
        // by the tick period.
        tip->addForce(Vec2{d.x, d.y} * d2 * Clock::kTickPeriod);
    }
    // The first test keeps an idle whip from calling endCrack; a crack of 12 ends on the 12th
    // pass.
    if (crack > 0 && --crack == 0) endCrack();
    // Brakes last, after this tick's forces have been added.
    brake(*tip);
}

void fouet::Describe(TypeBuilder<fouet>& t) {
    DescribeLine(t, "Power");
    t.field("PositionCible", &fouet::PositionCible, "the point the tip is pulled to")
        .field("crackImpulse", &fouet::crackImpulse, "impulse on the tip at the crack")
        .field("crackTicks", &fouet::crackTicks, "ticks the crack strikes")
        .field("crackCooldown", &fouet::crackCooldown, "ticks before the next crack")
        .field("crackDamage", &fouet::crackDamage,
               "the tip's DAMAGE during the crack, with health bars")
        .field("CrackZone", &fouet::CrackZone, "the tip's paralysing reach during the crack")
        .field("CrackFlash", &fouet::CrackFlash, "the look of the snap");
}

}  // namespace game
