/*
 * Runs two kinds of bomb. BombExplosion counts physics ticks up to its fuse length, then hides its
 * own sprite and collider, freezes, switches on its blast child and stays active until that child
 * has gone inactive; enabling it again undoes all of this. TimeBomb counts down once per repeating
 * delayed call, shows the number on a label and fires after the count has reached zero. Both look
 * up the shared "SoundEffect" object for their sound player.
 */
#include "effects/BombExplosion.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"
#include "state/GameManager.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void BombExplosion::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

// Hides or shows the bomb without deactivating the object. The blast is a child, so deactivating
// the bomb itself would take the blast away with it.
void BombExplosion::setLook(bool on) {
    if (auto* s = gameObject().get<Sprite>()) s->enabled = on;
    if (auto* c = gameObject().get<CircleCollider>()) c->setEnabled(on);
}

// Puts back everything the last explosion changed: the flag, the tick count, the look, the
// constraints and the smoke.
void BombExplosion::OnEnable() {
    explose = false;
    time = 0;
    setLook(true);
    // A bomb reused from its pool moves again: the blast froze it.
    if (auto* rb = gameObject().get<RigidBody>()) rb->setConstraints(rb->authoredConstraints);
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    if (GameObject* f = Fumer.get()) f->setActive(true);
}

void BombExplosion::PhysicsTick() {
    if (!explose) time += 1;
    // After the blast time stays at 0, because it only counts while explose is false. With a
    // positive timeToDesactive this block therefore runs once per activation.
    if (time >= timeToDesactive) {
        time = 0;
        explose = true;
        if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbilityEXPLOSE, 1);
        setLook(false);
        // The blast sits at the bomb's local origin, so a body that kept moving would drag it
        // along.
        if (auto* rb = gameObject().get<RigidBody>()) rb->setConstraints(Constraints::FreezeAll);
        if (GameObject* e = Explosion.get()) {
            e->setLocalPosition({0, 0, 0});
            e->setActive(true);
        }
        EmitExplosion(world(), EventSide::Unknown, gameObject().name.c_str(),
                      gameObject().position().xy());
        if (GameObject* f = Fumer.get()) f->setActive(false);
    }
    // Also reached in the tick of the explosion itself: a blast just switched on keeps the bomb
    // alive, while a bomb without a blast object hides at once.
    if (explose) {
        GameObject* e = Explosion.get();
        if (!e || !e->activeSelf()) gameObject().setActive(false);
    }
}

// Touching the arena ground leaves the fuse alone; other contacts shorten it unless MegaBomb is
// set.
void BombExplosion::ContactBegin(const Contact& c) {
    if (c.otherLayer() == layer::kArena && c.otherTag() == tag::kGround) return;
    if (MegaBomb) return;
    // Triples the elapsed ticks, not the speed. With a fuse of 100, a contact at tick 20 moves
    // time to 60 and leaves 40 ticks instead of 80. Each further contact triples again, and a
    // contact at time 0 changes nothing.
    time *= 3;
}

void BombExplosion::Describe(TypeBuilder<BombExplosion>& t) {
    t.field("Explosion", &BombExplosion::Explosion, "the blast (a child)")
        .field("Fumer", &BombExplosion::Fumer, "the fuse smoke (a child)")
        .field("source", &BombExplosion::source)
        .field("PowerAbilityEXPLOSE", &BombExplosion::PowerAbilityEXPLOSE)
        .field("timeToDesactive", &BombExplosion::timeToDesactive, "fuse length in ticks")
        .field("MegaBomb", &BombExplosion::MegaBomb, "contacts do not shorten the fuse");
}

void TimeBomb::OnStart() {
    timeToActivate = world().random().rangeInt(25, 29);
    // The call is found by its name, so the string must match the method registered in Describe.
    InvokeRepeating("Bommbedelay", 0.1f, 1);
    rb = gameObject().get<RigidBody>();
    if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

// One step of the countdown. Starting from 25, the 25th call shows 0 and the 26th sets off the
// bomb.
void TimeBomb::Bommbedelay() {
    // The repeating call is not cancelled, so this flag turns the calls after the explosion into
    // no-ops.
    if (explosion) return;
    TextLabel* label = TimeBombe ? TimeBombe->get<TextLabel>() : nullptr;
    if (timeToActivate != 0) {
        timeToActivate -= 1;
        if (label) label->text = std::to_string(timeToActivate);
        return;
    }
    GameObject* banner = Find("EndMessage");
    Sprite* bs = banner ? banner->get<Sprite>() : nullptr;
    // While the EndMessage sprite is showing, the blast and its sound are left out, but the bomb
    // still freezes, disappears and counts as exploded.
    if (!bs || !bs->enabled) {
        if (GameObject* e = Explosion.get()) e->setActive(true);
        if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbility, 1);
    }
    if (RigidBody* body = rb.get()) body->setConstraints(Constraints::FreezeAll);
    if (label) label->text = "";
    if (auto* s = gameObject().get<Sprite>()) s->enabled = false;
    explosion = true;
}

void TimeBomb::Describe(TypeBuilder<TimeBomb>& t) {
    t.field("Explosion", &TimeBomb::Explosion)
        .field("TimeBombe", &TimeBomb::TimeBombe, "countdown display (text label)")
        .field("PowerAbility", &TimeBomb::PowerAbility)
        .method("Bommbedelay", &TimeBomb::Bommbedelay);
}

}  // namespace game
