/*
 * Raises ground bursts. A MontagneApp sensor that overlaps the arena moves a burst and its
 * collision body to its own position, restarts both and hides itself. Restarting the burst runs
 * its disable hook, which zeroes the size, and then its enable hook, which plays the sound; the
 * physics ticks then let it grow.
 */
#include "effects/Montagne.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"
#include "state/GameManager.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Montagne::OnStart() {
    if (!HasSound) return;
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    gManag = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
}

void Montagne::OnEnable() {
    if (!HasSound) return;
    // Looked up here as well, so the sound does not depend on OnStart having run first.
    if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbility, 1);
}

void Montagne::PhysicsTick() {
    gameObject().setLocalScale({taille / rationTaille, taille, taille});
    // The steps shrink as the size nears Maxtaille times rationGrossi. With 1 and 5 it goes 0, 1,
    // 1.8, 2.44 and on towards 5; with a rationGrossi of 1 it reaches Maxtaille in one step.
    taille = taille + Maxtaille - taille / rationGrossi;
}

void Montagne::OnDisable() {
    taille = 0;
    // Otherwise the next showing would start with the old full size until its first tick.
    gameObject().setLocalScale({0, 0, 0});
}

void Montagne::Describe(TypeBuilder<Montagne>& t) {
    t.field("Maxtaille", &Montagne::Maxtaille)
        .field("rationTaille", &Montagne::rationTaille, "width divisor")
        .field("rationGrossi", &Montagne::rationGrossi, "growth divisor")
        .field("HasSound", &Montagne::HasSound)
        .field("source", &Montagne::source)
        .field("PowerAbility", &Montagne::PowerAbility);
}

void MontagneApp::OverlapBegin(const Overlap& o) {
    if (o.otherLayer() != layer::kArena) return;
    Vec3 here = gameObject().position();
    if (GameObject* m = Montagne_.get()) {
        // Hidden before the move and shown after it, so a burst still standing from an earlier hit
        // starts over at the new place.
        m->setActive(false);
        m->setPosition({here.x, here.y, m->position().z});
        m->setActive(true);
        EmitSpawn(world(), EventSide::Unknown, m->name.c_str(), here.xy());
    }
    if (GameObject* c = MontagneCollision.get()) {
        c->setActive(false);
        c->setPosition({here.x, here.y, c->position().z});
        // The collision body follows the burst's tilt, while each keeps its own depth.
        if (GameObject* m = Montagne_.get()) c->setRotation(m->rotation());
        c->setActive(true);
    }
    gameObject().setActive(false);
}

}  // namespace game
