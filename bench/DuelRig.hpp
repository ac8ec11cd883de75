// A headless duel on the real game data with both sticks scripted, shared by the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "RawWorld.hpp"
#include "engine/Engine.hpp"

namespace bench {

class DuelRig {
  public:
    struct Setup {
        int arena = 0;           // flat ground
        bool healthBars = true;  // rounds take several hits
        uint64_t seed = 1;
        std::array<int, 2> weapons{1, 1};  // blue, red
        bool events = false;               // listen to the game's events, drained every tick
        // Both sticks let go for 3 ticks every this many ticks (0: never), so that the
        // weapons fire their power attacks along the way.
        int releaseEvery = 0;
    };
    // Ticks after a load before the duel counts as warmed up: the count-down is over, the
    // weapons are armed and the fighters are on their way.
    static constexpr int kWarmUpTicks = 200;
    // The measured stretch of a duel, and how often the raw copies are taken along it.
    static constexpr int kWindowTicks = 1000;
    static constexpr int kCopyEvery = 10;

    // Boots the game (menu, then the match scene) and warms the duel up.
    explicit DuelRig(Setup setup);
    DuelRig() : DuelRig(Setup{}) {}

    sf::Engine& engine() { return *engine_; }
    sf::World& world() { return engine_->world(); }

    // Runs frames until one more physics tick has passed. True when the round ended on the
    // way (a victory was counted) or the scene was loaded again; the caller then usually
    // calls settle().
    bool tick();
    void ticks(int n);
    // One logic frame; true when it loaded a scene.
    bool frame();
    // Plays an ended round out to its reload, then warms the new one up.
    void settle();

    // Both sticks held all the time, sweeping round and up and down at different rates, so the
    // fighters walk back and forth, turn and swing; they never let go.
    static sf::Vec2 StickAt(int side, int64_t tick);

    // Plays the window on, copying the physics world for Box2D alone every kCopyEvery ticks;
    // each copy has been stepped once, so its contacts exist as they do in the duel.
    std::vector<std::unique_ptr<RawWorld>> rawCopiesAlongWindow();

    // Called at the very start and the very end of every physics tick (timing, counting).
    std::function<void()> beforeTick;
    std::function<void()> afterTick;
    // Events heard so far (with Setup::events).
    int64_t heard() const { return heard_; }

  private:
    int victories() const;

    std::unique_ptr<sf::Engine> engine_;
    int victories_ = 0;
    bool roundOver_ = false;  // a victory was counted and the reload has not happened yet
    int64_t heard_ = 0;
};

}  // namespace bench
