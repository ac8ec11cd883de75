/*
 * Keeps a world's list of active emitters: Add enters one unless its listed_ flag is set, and
 * Advance steps the active ones and drops the rest. Clearing the flag on removal lets a
 * reactivated emitter join again.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/render/Components.hpp"

namespace sf {

void ParticleSystem::Add(World& world, ParticleEmitter& emitter) {
    if (emitter.listed_) return;
    emitter.listed_ = true;
    world.addExtension<ParticleSystem>().emitters_.push_back(&emitter);
}

void ParticleSystem::Advance(World& world, float dt) {
    ParticleSystem* s = world.extension<ParticleSystem>();
    if (!s) return;
    const bool moves = world.drawsFrames();
    size_t kept = 0;
    for (size_t i = 0; i < s->emitters_.size(); ++i) {
        ParticleEmitter* e = s->emitters_[i].get();
        if (!e) continue;
        if (!e->owner() || !e->gameObject().activeInHierarchy() || e->gameObject().destroyed()) {
            e->listed_ = false;
            continue;
        }
        if (moves) e->simulate(dt);
        // Kept entries slide down over dropped ones, in order.
        s->emitters_[kept++] = s->emitters_[i];
    }
    s->emitters_.resize(kept);
}

}  // namespace sf
