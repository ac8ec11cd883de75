/*
 * Chains effects by hiding one object and showing another in its place. A follow-up is hidden,
 * moved and shown, so its enable hooks run even if it was still active, and it keeps its own
 * depth. InstantI instead remembers its first pose and returns to it whenever it is hidden.
 */
#include "effects/TimedEffects.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {
// Hides, moves and shows an object again so that its enable hooks run afresh.
void Respawn(GameObject* o, Vec3 pos) {
    if (!o) return;
    o->setActive(false);
    o->setPosition({pos.x, pos.y, o->position().z});
    o->setActive(true);
}
}  // namespace

void appTimeOrCol::spawn() {
    Respawn(ObjectApparaitre.get(), gameObject().position());
}

void appTimeOrCol::PhysicsTick() {
    time += 1;
    if (time >= 30) {
        // Read before hiding, so disable hooks cannot affect where the follow-up appears.
        Vec3 here = gameObject().position();
        gameObject().setActive(false);
        Respawn(ObjectApparaitre.get(), here);
    }
}

void appTimeOrCol::ContactBegin(const Contact&) {
    spawn();
    time = 0;
    gameObject().setActive(false);
}

void activeWhenDesactivate::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

// Runs however the object came to be hidden, so the follow-up needs no separate trigger.
void activeWhenDesactivate::OnDisable() {
    if (sound)
        if (SoundPlayer* s = source.get()) s->playOneShot(SoundEnd, 0.3f);
    GameObject* next = ObjectActivable.get();
    if (!next) return;
    next->setActive(false);
    next->setPosition({gameObject().position().x, gameObject().position().y, next->position().z});
    if (RotAdapt) next->setRotation(gameObject().rotation());
    next->setActive(true);
}

void InstantI::OnStart() {
    // The pose is taken once only; a later start would otherwise store a pose already changed by
    // play.
    if (!FirstApp) {
        InitPose = gameObject().localPosition();
        InitRot = gameObject().rotation();
        FirstApp = true;
    }
    gameObject().setLayer(weapon ? 12 : 11);
}

void InstantI::OnDisable() {
    // Without a stored pose, hiding the object before its start would move it to the zero pose.
    if (!FirstApp) return;
    gameObject().setLocalPosition(InitPose);
    gameObject().setRotation(InitRot);
}

}  // namespace game
