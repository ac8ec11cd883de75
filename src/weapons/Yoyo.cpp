/*
 * Applies the forces on the ball and body and sets off the power blast. startWeapon aims the blast
 * at the other fighter's layers and finds the body for the leash. beginTick then compares the
 * stretch with a limit, and timeline either pushes the ball or, high in the cooldown, freezes it.
 */
#include "weapons/Yoyo.hpp"

#include "combat/CharHP.hpp"
#include "engine/core/World.hpp"

namespace game {

void Yoyo::startWeapon() {
    startLine();
    // The blast pushes the other fighter's body, never the own side.
    const uint32_t body = otherBodyMask();
    if (GameObject* c = ExplosionYoyoCollider.get())
        for (RadialField* f : c->getInChildren<RadialField>(true))
            f->layerMask = body;
    if (!Corps)
        if (GameObject* root = gameObject().root())
            if (auto* hp = root->get<CharHP>()) Corps = hp->corps;
}

// The leash: a ball far from the body drags the body after it.
void Yoyo::beginTick() {
    RigidBody* ball = rb.get();
    RigidBody* body = Corps.get();
    if (!ball || !body) return;
    Vec2 d = ball->position() - body->position();
    distyoyo = d.sqrMagnitude();
    // distyoyo is a squared distance, so the leash pulls from about 7.75 units (the square root of
    // 60). At 8 units the force is 8 * 70 = 560, towards the ball.
    if (distyoyo > 60) body->addForce(d * 70);
}

void Yoyo::powerAction() {
    if (GameObject* e = ExplosionYoyo.get()) e->setActive(true);
    if (GameObject* c = ExplosionYoyoCollider.get()) {
        // Moved before it is switched on, so the blast does not become active at its old place.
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
    freeWhenSpent(*ball);
    if (Cooldown > 150)
        ball->setConstraints(Constraints::FreezeAll);
    else
        ball->addForce(direction * speed * 1.2f * Clock::kTickPeriod);
    brake(*ball);
}

void Yoyo::Describe(TypeBuilder<Yoyo>& t) {
    DescribeLine(t, nullptr);
    t.field("Corps", &Yoyo::Corps, "the fighter's body, pulled by the leash")
        .field("ExplosionYoyo", &Yoyo::ExplosionYoyo, "burst shown at the power attack")
        .field("ExplosionYoyoCollider", &Yoyo::ExplosionYoyoCollider,
               "blast collider placed at the ball");
}

}  // namespace game
