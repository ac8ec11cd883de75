/*
 * Flies one flame to its target, frame by frame, while the component is enabled. Faux enables it
 * in its power action; the arrival undoes that arming and reports back through rt.
 */
#include "weapons/Follow.hpp"

#include <cmath>

#include "combat/ColisionAera.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "weapons/Faux.hpp"

namespace game {

void Follow::FrameTick() {
    GameObject* target = Cible.get();
    if (!target) return;
    dist = target->position().xy() - gameObject().position().xy();
    // The step below is normalised, so this division affects only the arrival test: a squared
    // distance of 6 becomes about 2.7 and counts as arrived, which puts the limit at 6.75.
    if (dist.sqrMagnitude() > 5) dist = dist / 1.5f;
    Vec2 step = dist.normalized() * world().clock().frameDelta * speed * 4;
    gameObject().translate(Vec3(step, 0), Space::World);
    gameObject().setRotation(std::atan2(dist.y, dist.x) * 57.29578f - angleRot);
    if (dist.sqrMagnitude() < 3) arrive();
}

void Follow::arrive() {
    GameObject& o = gameObject();
    o.setActive(false);
    if (auto* zone = o.get<ColisionAera>()) {
        zone->setEnabled(false);
        zone->DAMAGE = 0;
    }
    // Disabled again, so that a flame taken from the pool waits at its place until the next power
    // action.
    setEnabled(false);
    if (auto* field = o.get<ForceField>()) field->forceMagnitude = 0;
    if (Faux* owner = f.get()) owner->rt();
}

void Follow::Describe(TypeBuilder<Follow>& t) {
    t.field("Cible", &Follow::Cible, "where the flame flies")
        .field("speed", &Follow::speed, "flight speed factor (x 4, units per second)")
        .field("angleRot", &Follow::angleRot, "sprite orientation offset, degrees")
        .field("f", &Follow::f, "the scythe that owns the flame");
}

}  // namespace game
