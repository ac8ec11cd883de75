/*
 * Boots the game headless, drives both fighters with scripted sticks and hands the running duel to
 * benchmarks one tick at a time. The world's tick hooks feed the sticks before each tick and run
 * the callers' callbacks. frame() reports scene loads, tick() adds the victory count to detect the
 * end of a round, and settle() uses both to reach a fresh, warmed-up round. The flag roundOver_
 * carries an ended round from tick() to settle() until the reload clears it.
 */
#include "DuelRig.hpp"

#include <cmath>
#include <string>

#include "app/RegisterGame.hpp"
#include "engine/core/Log.hpp"
#include "state/GameEvents.hpp"
#include "state/GameManager.hpp"

namespace bench {

DuelRig::DuelRig(Setup setup) {
    app::RegisterGameTypes();
    sf::SetLogQuiet(true);
    sf::EngineOptions o;
    o.assetDir = SF_ASSET_DIR;
    o.seed = setup.seed;
    o.headless = true;
    engine_ = std::make_unique<sf::Engine>(std::move(o));
    sf::World& w = world();
    w.loadNow("Menu");
    // The match settings go into the game state that exists once the menu is loaded, so they must
    // be written before the duel scene loads.
    if (game::GameManager* gm = game::GameManager::instance(w)) {
        gm->map = setup.arena;
        gm->HealthBar = setup.healthBars;
        gm->weaponB = setup.weapons[0];
        gm->weaponR = setup.weapons[1];
    } else {
        sf::LogWarning("bench: the menu scene has no game state; the duel runs on defaults");
    }
    w.loadNow("duel");
    // setup is captured by value because the hook outlives the constructor's argument.
    w.onTickStart = [this, setup] {
        if (beforeTick) beforeTick();
        sf::World& wr = world();
        int64_t t = wr.clock().tickCount;
        // With releaseEvery = 100 the sticks are free on ticks 100, 101 and 102, then held until
        // 200. Testing for zero first also avoids a modulo by zero.
        bool let = setup.releaseEvery > 0 && t % setup.releaseEvery < 3;
        for (int side = 0; side < 2; ++side)
            engine_->input().setScriptStick(
                side, let ? std::optional<sf::Vec2>() : std::optional<sf::Vec2>(StickAt(side, t)));
    };
    if (setup.events) {
        game::GameEvents& events = game::GameEvents::Listen(w);
        w.onTickEnd = [this, &events] {
            // Draining comes before afterTick, so a callback that reads heard() already sees this
            // tick's events.
            events.drain([this](const game::GameEvent& e) { heard_ += e.tick >= 0; });
            if (afterTick) afterTick();
        };
    } else {
        w.onTickEnd = [this] {
            if (afterTick) afterTick();
        };
    }
    // The baseline is taken before the first tick, so that only later victories count as the end
    // of a round.
    victories_ = victories();
    settle();
}

sf::Vec2 DuelRig::StickAt(int side, int64_t tick) {
    const float twoPi = 6.2831853f;
    float t = static_cast<float>(tick);
    // The sides are half a turn apart: at tick 0 side 0 pushes x = 1 and side 1 pushes x = -1. A
    // full sweep takes 80 ticks, while y repeats every 29 for both.
    float turn = twoPi * t / 80.0f + (side ? twoPi / 2 : 0.0f);
    return {std::cos(turn), 0.5f * std::sin(twoPi * t / 29.0f)};
}

bool DuelRig::frame() {
    int64_t loads = world().sceneLoads();
    engine_->frame();
    return world().sceneLoads() != loads;
}

int DuelRig::victories() const {
    const game::GameManager* gm = game::GameManager::instance(engine_->world());
    return gm ? gm->GaucheVictory + gm->DroiteVictory : 0;
}

bool DuelRig::tick() {
    sf::World& w = world();
    int64_t target = w.clock().tickCount + 1;
    bool loaded = false;
    // A stopped clock never ticks; give up rather than spin.
    for (int guard = 0; w.clock().tickCount < target; ++guard) {
        if (guard == 600) {
            sf::LogWarning("bench: the clock does not tick (time scale " +
                           std::to_string(w.clock().timeScale) + ")");
            break;
        }
        loaded = frame() || loaded;
    }
    bool ended = loaded;
    if (loaded) roundOver_ = false;
    int v = victories();
    if (v != victories_) {
        victories_ = v;
        // If the scene was loaded during this same call, the reload is already behind us and
        // settle() has nothing to wait for.
        roundOver_ = !loaded;
        ended = true;
    }
    return ended;
}

void DuelRig::settle() {
    for (int round = 0; round < 4; ++round) {
        // The end banner shows for about 200 ticks before the reload.
        for (int i = 0; roundOver_ && i < 600; ++i)
            tick();
        // A round can also end during the warm-up, which sets roundOver_ again and sends the loop
        // round once more, four times at most.
        ticks(kWarmUpTicks);
        if (!roundOver_) return;
    }
}

std::vector<std::unique_ptr<RawWorld>> DuelRig::rawCopiesAlongWindow() {
    std::vector<std::unique_ptr<RawWorld>> copies;
    for (int t = 0; t < kWindowTicks; t += kCopyEvery) {
        for (int i = 0; i < kCopyEvery; ++i)
            if (tick()) settle();
        copies.push_back(std::make_unique<RawWorld>(engine_->physics()));
        copies.back()->step();
    }
    return copies;
}

void DuelRig::ticks(int n) {
    for (int i = 0; i < n; ++i)
        tick();
}

}  // namespace bench
