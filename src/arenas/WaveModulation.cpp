/*
 * Drifts the x scale by small random steps each physics tick, starting from the object's own
 * scale, which replaces a Mod set beforehand.
 */
#include "arenas/WaveModulation.hpp"

#include "engine/core/World.hpp"

namespace game {

void waveModulation::OnStart() {
    random_.reseed(world().random().seed() ^ 0xc2b2ae3d27d4eb4full);
    Mod = gameObject().localScale().x;
}

void waveModulation::PhysicsTick() {
    // Between the two limits Grow keeps its value, so the width travels the whole way before
    // turning.
    if (Mod > 0.06f) Grow = false;
    if (Mod < 0.02f) Grow = true;
    Mod += Grow ? random_.rangeFloat(0, 0.0001f) : random_.rangeFloat(-0.0001f, 0);
    Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({Mod, s.y, 0});
}

void waveModulation::Describe(TypeBuilder<waveModulation>& t) {
    t.field("Mod", &waveModulation::Mod, "the current x scale")
        .field("Grow", &waveModulation::Grow, "growing");
}

}  // namespace game
