#include "weapons/Fouet.hpp"

#include "combat/CollisionWeapon.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

CollisionWeapon* fouet::tipHits() const {
    RigidBody* tip = rb.get();
    return tip ? tip->gameObject().get<CollisionWeapon>() : nullptr;
}

void fouet::setTrail(const Color& c) {
    if (ParticleEmitter* e = TrailYOYO.get()) e->trailColor = c;
}

void fouet::startWeapon() {
    if (LineStrip* l = filDuYoyo.get()) nbFilCoin = l->pointCount();
    if (nbFilCoin < 4) nbFilCoin = 4;
    setKnockBack(1030, 1.26f);
    // The push field around the tip throws back the other side's weapons.
    if (RadialField* f = KnockBack.get()) f->layerMask = otherWeaponsMask();
    if (GameObject* y = YOYO.get()) TrailYOYO = y->get<ParticleEmitter>();
    if (Collider* z = CrackZone.get()) z->setEnabled(false);
    if (CollisionWeapon* c = tipHits()) heldDamage_ = c->DAMAGE;
}

void fouet::countTicks() {
    timeFirsAtt += 1;
    yoyoPower -= 1;
    Cooldown -= 1;
}

// The stick vector as read drives the target; the aim of the crack is the last non-zero one.
void fouet::rememberAim(Vec2 raw) {
    YoyoMoove = raw;
    if (!direction.isZero()) Power = direction;
    if (GameObject* target = PositionCible.get()) {
        Vec3 hand = Bras ? Bras->position() : gameObject().position();
        target->setPosition({hand.x + raw.x * 40, hand.y + raw.y * 40, hand.z});
    }
}

void fouet::whileReady() {
    setTrail(isBlue ? Color(0, 1, 1, 1) : Color(1, 1, 0, 1));
    tintMarker(sideColor(0.3f));
}

void fouet::powerAction() {
    RigidBody* tip = rb.get();
    if (!tip) return;
    tip->addImpulse(Power * crackImpulse);
    crack = crackTicks;
    if (Collider* z = CrackZone.get()) z->setEnabled(true);
    if (CollisionWeapon* c = tipHits()) {
        c->DAMAGE = hitDamage(crackDamage);
        c->TimeCollision = -1;
    }
    setTrail(Color::White());
    if (GameObject* f = CrackFlash.get()) {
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
    if (yoyoPower <= 0 && tip->constraints() != Constraints::None)
        tip->setConstraints(Constraints::None);
    tip->addForce(YoyoMoove * speed * Clock::kTickPeriod);
    if (const GameObject* target = PositionCible.get()) {
        Vec3 d = target->position() - tip->gameObject().position();
        float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        tip->addForce(Vec2{d.x, d.y} * d2 * Clock::kTickPeriod);
    }
    if (crack > 0 && --crack == 0) endCrack();
    if (stopCounter > 0) {
        stopCounter -= 1;
        tip->setVelocity(tip->velocity() / 1.4f);
    }
}

void fouet::ContactBegin(const Contact& c) {
    if (c.otherTag() != tag::kWeapon) return;
    if (RigidBody* tip = rb.get()) tip->setVelocity(tip->velocity() / 1.3f);
    stopCounter = 3;
}

void fouet::Describe(TypeBuilder<fouet>& t) {
    DescribeCommon(t, Names{"Power", "ImageIsReady", "IsBlue", "YoyoMoove"});
    t.field("Bras", &fouet::Bras, "the hand")
        .field("filDuYoyo", &fouet::filDuYoyo, "the whip's line (at least 4 points)")
        .field("PositionCible", &fouet::PositionCible, "the point the tip is pulled to")
        .field("YOYO", &fouet::YOYO, "object with the tip's trail emitter")
        .field("crackImpulse", &fouet::crackImpulse, "impulse on the tip at the crack")
        .field("crackTicks", &fouet::crackTicks, "ticks the crack strikes")
        .field("crackCooldown", &fouet::crackCooldown, "ticks before the next crack")
        .field("crackDamage", &fouet::crackDamage,
               "the tip's DAMAGE during the crack, with health bars")
        .field("CrackZone", &fouet::CrackZone, "the tip's paralysing reach during the crack")
        .field("CrackFlash", &fouet::CrackFlash, "the look of the snap");
}

}  // namespace game
