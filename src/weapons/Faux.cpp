/*
 * Keeps a pool of flames and a shrinking circle, both driven from the weapon's power action.
 * ReleaseFlame wakes one idle flame at a time; the power action arms the ones awake and enables
 * their Follow, which flies them off. On arrival Follow makes the flame inactive, which returns it
 * to the pool, and calls rt, which fades the fighter until the delayed qw. The circle's radius
 * lives in its collider, and the timeline shrinks it by the value of Cooldown.
 */
#include "weapons/Faux.hpp"

#include "combat/ColisionAera.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"
#include "weapons/Follow.hpp"

namespace game {

void Faux::startWeapon() {
    tintMarker(sideColor(1));
    detachOb();  // the reaping circle: it follows the scythe by position only
    for (auto& r : Fire)
        if (GameObject* o = r.get()) o->setParent(nullptr, true);
    // The first flame comes after 3 s, the next ones every 4 s.
    InvokeRepeating("ReleaseFlame", 3, 4);
}

void Faux::ReleaseFlame() {
    GameObject* flame = FirstInactive(Fire);
    // With the whole pool awake this turn is skipped, and no flame is made.
    if (!flame) return;
    Vec3 at = marker ? marker->gameObject().position() : gameObject().position();
    flame->setPosition(at);
    flame->setActive(true);
}

void Faux::setRadius(float r) {
    GameObject* circle = ObjectEnvoi.get();
    if (!circle) return;
    // A radius of 0 or less is no area at all.
    if (auto* c = circle->get<CircleCollider>()) {
        c->setEnabled(r > 0);
        if (r > 0) c->setRadius(r);
    }
    if (GameObject* g = ring.get()) {
        float s = r > 0 ? r : 0;
        g->setLocalScale({s, s, 1});
        // The ring fades as it shrinks: alpha is 0.85 at the full radius of 15, 0.55 at 7.5 and 0
        // once closed.
        if (auto* sprite = g->get<Sprite>())
            sprite->color.a = s > 0 ? 0.25f + 0.6f * s / kRadius : 0;
    }
}

void Faux::powerAction() {
    if (GameObject* circle = ObjectEnvoi.get()) {
        placeAtWeapon(*circle);
        circle->setActive(true);
        setRadius(kRadius);
        reportSpawn(*circle);
    }
    const GameManager* gm = gManag.get();
    float damage = 0.1f * (gm && gm->HealthBar ? damageScaleBars : damageScale);
    for (auto& r : Fire) {
        GameObject* flame = r.get();
        // Idle flames stay in the pool; only those already released are armed.
        if (!flame || !flame->activeInHierarchy()) continue;
        if (auto* zone = flame->get<ColisionAera>()) {
            // The damage is set before the zone is enabled, because Follow left it at 0 on the
            // last arrival.
            zone->DAMAGE = damage;
            zone->setEnabled(true);
        }
        if (auto* follow = flame->get<Follow>()) follow->setEnabled(true);
        if (auto* field = flame->get<ForceField>()) field->forceMagnitude = 1550;
        reportSpawn(*flame);
    }
}

void Faux::timeline() {
    // From a cooldown of 270 this leaves the 100 ticks down to 171.
    if (Cooldown <= 170) return;
    GameObject* circle = ObjectEnvoi.get();
    if (!circle || !circle->activeInHierarchy()) return;
    auto* c = circle->get<CircleCollider>();
    // A disabled collider counts as radius 0, so a closed circle stays closed. At 0.16 a tick, 15
    // is used up on the 94th step; the object itself stays active until 171.
    float r = (c && c->enabled() ? c->radius : 0) - kShrink;
    if (Cooldown == 171 || r <= 0) {
        setRadius(0);
        if (Cooldown == 171) circle->setActive(false);
    } else {
        setRadius(r);
    }
    circle->setPosition(gameObject().position());
}

void Faux::rt() {
    // A second flame arriving during the fade is ignored and does not lengthen it.
    if (gle) return;
    gle = true;
    Invoke("qw", 0.6f);
    fadeFighter(PlayerParent.get(), 0.35f, false);
}

void Faux::qw() {
    if (!gle) return;
    gle = false;
    unfadeFighter(PlayerParent.get(), false);
}

void Faux::Describe(TypeBuilder<Faux>& t) {
    DescribeCommon(t, Names{});
    t.field("ObjectEnvoi", &Faux::ObjectEnvoi, "the reaping circle, with a circle collider")
        .field("Fire", &Faux::Fire, "the flames, detached at start")
        .field("PlayerParent", &Faux::PlayerParent, "the fighter's root")
        .field("ring", &Faux::ring, "the circle's ring, scaled to its radius")
        .field("damageScale", &Faux::damageScale, "factor on the flames' DAMAGE")
        .field("damageScaleBars", &Faux::damageScaleBars,
               "factor on the flames' DAMAGE with health bars on")
        .method("ReleaseFlame", &Faux::ReleaseFlame)
        .method("qw", &Faux::qw);
}

}  // namespace game
