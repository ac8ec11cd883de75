/*
 * Visibility events switch RegroupScript on and off, and the enabled behaviour pulls the body in
 * its physics tick. The target may be this same object, so enabling is the only switch for the
 * pull.
 */
#include "arenas/Regroup.hpp"

#include "engine/core/World.hpp"

namespace game {

void Regroup::OnStart() {
    gManag = GameManager::instance(world());
    if (Regroup* r = RegroupScript.get()) r->setEnabled(false);
}

void Regroup::OnBecameInvisible() {
    GameManager* gm = gManag.get();
    Regroup* r = RegroupScript.get();
    // With gravity on, only two-player survival enables the pull.
    if (gm && r && (!gm->Gravity || gm->TwoPlayerSurvival)) r->setEnabled(true);
}

void Regroup::OnBecameVisible() {
    if (Regroup* r = RegroupScript.get()) r->setEnabled(false);
}

void Regroup::PhysicsTick() {
    RigidBody* rb = corps.get();
    GameObject* to = dirAttir.get();
    if (!rb || !to) return;
    Vec2 dir = (to->position().xy() - gameObject().position().xy()).normalized();
    // The direction is normalized, so the impulse is 40 at any distance.
    rb->addImpulse(dir * 40);
}

void Regroup::Describe(TypeBuilder<Regroup>& t) {
    t.field("RegroupScript", &Regroup::RegroupScript, "the behaviour that pulls (may be this one)")
        .field("corps", &Regroup::corps, "the body pulled back")
        .field("dirAttir", &Regroup::dirAttir, "the point it is pulled towards")
        .visibilityEvents();
}

}  // namespace game
