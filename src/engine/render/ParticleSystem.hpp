// The world's live particle emitters, advanced once per logic frame by the frame's scaled time
// (a paused game freezes them). Drawing only reads them, so a picture shows what the frames
// made of them, in a window at any display rate and in a headless screenshot alike.
#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"

namespace sf {

class ParticleEmitter;

class ParticleSystem : public WorldExtension {
  public:
    ParticleSystem() { emitters_.reserve(256); }
    // An emitter that became active (listed once until it is found inactive).
    static void Add(World& world, ParticleEmitter& emitter);
    // Advances every active emitter by `dt` seconds (none in a world that makes no pictures);
    // inactive and gone ones leave the list.
    static void Advance(World& world, float dt);

  private:
    std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace sf
