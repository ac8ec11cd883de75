// A world with headless services for engine tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

namespace sf::test {

struct TestWorld {
    PhysicsWorld physics;
    std::unique_ptr<World> world;
    explicit TestWorld(uint64_t seed = 1) {
        Services s;
        s.physics = &physics;
        world = std::make_unique<World>(s, seed);
    }
    World* operator->() { return world.get(); }
    World& operator*() { return *world; }
    // Runs frames at 60 per second until `ticks` physics ticks have passed.
    void runTicks(int ticks) {
        int64_t target = world->clock().tickCount + ticks;
        while (world->clock().tickCount < target)
            world->runFrame(5);
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            world->runFrame(5);
    }
};

}  // namespace sf::test
