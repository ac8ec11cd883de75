#include "weapons/Yoyo.hpp"

#include "combat/CharHP.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Yoyo::setTrail(const Color& c) {
    if (ParticleEmitter* e = TrailYOYO.get()) e->trailColor = c;
}

void Yoyo::startWeapon() {
    setKnockBack(1030, 1.26f);
    // The push field around the ball throws back the other fighter's weapon (a parry glances
    // off); the blast pushes the other fighter's body. Neither touches the own side.
    if (RadialField* f = KnockBack.get()) f->layerMask = otherWeaponsMask();
    const uint32_t body = otherBodyMask();
    if (GameObject* c = ExplosionYoyoCollider.get())
        for (RadialField* f : c->getInChildren<RadialField>(true))
            f->layerMask = body;
    if (GameObject* y = YOYO.get()) TrailYOYO = y->get<ParticleEmitter>();
    if (!Corps)
        if (GameObject* root = gameObject().root())
            if (auto* hp = root->get<CharHP>()) Corps = hp->corps;
}

void Yoyo::countTicks() {
    timeFirsAtt += 1;
    yoyoPower -= 1;
    Cooldown -= 1;
}

// The leash: a ball far from the body drags the body after it.
void Yoyo::beginTick() {
    RigidBody* ball = rb.get();
    RigidBody* body = Corps.get();
    if (!ball || !body) return;
    Vec2 d = ball->position() - body->position();
    distyoyo = d.sqrMagnitude();
    if (distyoyo > 60) body->addForce(d * 70);
}

void Yoyo::whileReady() {
    setTrail(isBlue ? Color(0, 1, 1, 1) : Color(1, 1, 0, 1));
    tintMarker(sideColor(0.3f));
}

void Yoyo::powerAction() {
    if (GameObject* e = ExplosionYoyo.get()) e->setActive(true);
    if (GameObject* c = ExplosionYoyoCollider.get()) {
        c->setPosition(gameObject().position());
        c->setActive(true);
        reportSpawn(*c);
    }
    yoyoPower = 30;
    setTrail(Color::White());
}

void Yoyo::timeline() {
    RigidBody* ball = rb.get();
    if (!ball) return;
    if (yoyoPower <= 0 && ball->constraints() != Constraints::None)
        ball->setConstraints(Constraints::None);
    if (Cooldown > 150)
        ball->setConstraints(Constraints::FreezeAll);
    else
        ball->addForce(direction * speed * 1.2f * Clock::kTickPeriod);
    if (stopCounter > 0) {
        stopCounter -= 1;
        ball->setVelocity(ball->velocity() / 1.4f);
    }
}

void Yoyo::ContactBegin(const Contact& c) {
    if (c.otherTag() != tag::kWeapon) return;
    if (RigidBody* ball = rb.get()) ball->setVelocity(ball->velocity() / 1.3f);
    stopCounter = 3;
}

void Yoyo::Describe(TypeBuilder<Yoyo>& t) {
    DescribeCommon(t, Names{nullptr, "ImageIsReady", "IsBlue", "YoyoMoove"});
    t.field("YOYO", &Yoyo::YOYO, "object with the ball's trail emitter")
        .field("Bras", &Yoyo::Bras, "the hand; the string ends there")
        .field("filDuYoyo", &Yoyo::filDuYoyo, "the string")
        .field("Corps", &Yoyo::Corps, "the fighter's body, pulled by the leash")
        .field("ExplosionYoyo", &Yoyo::ExplosionYoyo, "burst shown at the power attack")
        .field("ExplosionYoyoCollider", &Yoyo::ExplosionYoyoCollider,
               "blast collider placed at the ball");
}

}  // namespace game
