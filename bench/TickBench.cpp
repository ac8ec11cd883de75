// One physics tick of a moving duel, against Box2D alone stepping copies of the same world.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>

#include "DuelRig.hpp"
#include "engine/physics/Physics.hpp"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

int TouchingContacts(sf::PhysicsWorld& p) {
    int n = 0;
    for (b2Contact* c = p.b2()->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

// What the game does in one tick: the behaviours' physics ticks, the engine's step (fields,
// moves, Box2D, transforms written back) and the contact and overlap events.
void BM_DuelTick(benchmark::State& state) {
    DuelRig rig;
    Clock::time_point start;
    double last = 0;
    rig.beforeTick = [&] { start = Clock::now(); };
    rig.afterTick = [&] { last = Seconds(Clock::now() - start); };
    int reloads = 0;
    double contacts = 0;
    for (auto _ : state) {
        // A round that ends mid-window is replaced by a fresh, warmed-up one.
        while (rig.tick()) {
            ++reloads;
            rig.settle();
        }
        state.SetIterationTime(last);
        contacts += TouchingContacts(rig.engine().physics());
    }
    state.counters["round_ends"] = reloads;
    state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
}

// Everything the logic does per tick: whole frames (frame ticks, delayed calls, sound players).
void BM_DuelLogicPerTick(benchmark::State& state) {
    DuelRig rig;
    int reloads = 0;
    for (auto _ : state) {
        double spent = 0;
        for (;;) {
            Clock::time_point t0 = Clock::now();
            bool loaded = rig.tick();
            spent = Seconds(Clock::now() - t0);
            if (!loaded) break;
            ++reloads;
            rig.settle();
        }
        state.SetIterationTime(spent);
    }
    state.counters["round_ends"] = reloads;
}

void BM_RawBox2DStep(benchmark::State& state) {
    DuelRig rig;
    auto copies = rig.rawCopiesAlongWindow();
    const size_t stepsEach = DuelRig::kWindowTicks / copies.size();
    size_t i = 0;
    for (auto _ : state) {
        copies[(i / stepsEach) % copies.size()]->step();
        ++i;
    }
    double contacts = 0;
    for (auto& w : copies)
        contacts += w->touchingContacts();
    const RawWorld::Counts& c = copies.front()->counts();
    state.counters["dynamic"] = c.dynamicBodies;
    state.counters["static"] = c.staticBodies;
    state.counters["hinges"] = c.hinges;
    state.counters["limited"] = c.limitedHinges;
    state.counters["fixtures"] = c.fixtures;
    state.counters["contacts"] = contacts / static_cast<double>(copies.size());
}

}  // namespace

BENCHMARK(BM_DuelTick)
    ->UseManualTime()
    ->Iterations(DuelRig::kWindowTicks)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DuelLogicPerTick)
    ->UseManualTime()
    ->Iterations(DuelRig::kWindowTicks)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)
    ->Iterations(DuelRig::kWindowTicks)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

}  // namespace bench
