/*
 * Steers the dragon by force, holds it back by drag, and fades it in looks only. Each enabling
 * restores health, pull and opacity, so the same object can serve for one dragon after another.
 * The fade leaves the body flying and colliding; here only the third weapon contact switches the
 * object off.
 */
#include "weapons/JoystickFollow.hpp"

#include <cmath>

#include "state/LayersAndTags.hpp"

namespace game {

void JoystickFollow::OnEnable() {
    Transparency = 1;
    hp = 3;
    speed = 10;
    count = 0;
    if (Sprite* s = sprite.get()) s->color.a = 1;
    if (ParticleEmitter* e = trail.get()) {
        // Read only while trailAlpha_ is still negative, since on later enablings the emitter may
        // hold a faded alpha.
        if (trailAlpha_ < 0) trailAlpha_ = e->startColor.a;
        e->startColor.a = trailAlpha_;
    }
}

void JoystickFollow::PhysicsTick() {
    RigidBody* body = rb.get();
    if (!body) return;
    if (katana* k = dir.get()) body->addForce(k->Power * speed);
    speed += 0.3f;
    Vec2 v = body->velocity();
    // Drag grows with the square of the speed, 1 at speed 10 and 4 at speed 20, and so holds back
    // the ever-growing pull.
    body->setLinearDrag(v.sqrMagnitude() / 100);
    if (!v.isZero()) {
        body->setRotation(std::atan2(v.y, v.x) * 57.29578f - angleRot);
        // Looks: flying left, the dragon keeps its back up.
        if (Sprite* s = sprite.get()) s->flipY = v.x < 0;
    }
    count += 1;
    if (count > 130) {
        // From tick 131 on, losing 0.02 a tick takes about 50 ticks to reach 0.
        Transparency = Transparency > 0 ? Transparency - 0.02f : 0;
        if (Sprite* s = sprite.get()) s->color.a = std::fmax(Transparency, 0.0f);
        if (ParticleEmitter* e = trail.get())
            e->startColor.a = trailAlpha_ * std::fmax(Transparency, 0.0f);
    }
}

void JoystickFollow::ContactBegin(const Contact& c) {
    if (layer::IsFighterBody(c.otherLayer())) {
        if (c.otherBody)
            if (RigidBody* body = rb.get()) c.otherBody->addForce(body->velocity());
    } else if (c.otherTag() == tag::kWeapon) {
        hp -= 1;
        if (hp <= 0) gameObject().setActive(false);
    }
}

void JoystickFollow::Describe(TypeBuilder<JoystickFollow>& t) {
    t.field("dir", &JoystickFollow::dir, "the katana whose remembered aim steers the dragon")
        .field("rb", &JoystickFollow::rb)
        .field("angleRot", &JoystickFollow::angleRot, "sprite orientation offset, degrees")
        .field("sprite", &JoystickFollow::sprite)
        .field("trail", &JoystickFollow::trail, "flame trail, faded with the sprite");
}

}  // namespace game
