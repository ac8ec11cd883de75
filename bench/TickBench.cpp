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

// Times one physics tick per iteration (the rig's tick hooks around it), then calls
// `after`; a round that ends mid-window is replaced by a fresh, warmed-up one.
template <class After>
void TimeTicks(benchmark::State& state, DuelRig& rig, After after) {
    Clock::time_point start;
    double last = 0;
    rig.beforeTick = [&] { start = Clock::now(); };
    rig.afterTick = [&] { last = Seconds(Clock::now() - start); };
    int reloads = 0;
    for (auto _ : state) {
        while (rig.tick()) {
            ++reloads;
            rig.settle();
        }
        state.SetIterationTime(last);
        after();
    }
    state.counters["round_ends"] = reloads;
}

// What the game does in one tick: the behaviours' physics ticks, the engine's step (fields,
// moves, Box2D, transforms written back) and the contact and overlap events.
void BM_DuelTick(benchmark::State& state) {
    DuelRig rig;
    double contacts = 0;
    TimeTicks(state, rig, [&] { contacts += TouchingContacts(rig.engine().physics()); });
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
    StepInTurn(state, copies, DuelRig::kWindowTicks / copies.size());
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

// The same with weapon `range(0)` on both sides, both letting go every 40 ticks so that the
// power attacks keep firing (warmed up 1500 ticks: every pooled effect has been shown).
DuelRig::Setup Firing(int weapon) {
    DuelRig::Setup s;
    s.weapons = {weapon, weapon};
    s.releaseEvery = 40;
    return s;
}

void WarmFiring(DuelRig& rig) {
    for (int i = 0; i < 1500; ++i)
        if (rig.tick()) rig.settle();
}

void BM_DuelTickFiring(benchmark::State& state) {
    DuelRig rig(Firing(static_cast<int>(state.range(0))));
    WarmFiring(rig);
    TimeTicks(state, rig, [] {});
}

void BM_RawBox2DStepFiring(benchmark::State& state) {
    DuelRig rig(Firing(static_cast<int>(state.range(0))));
    WarmFiring(rig);
    auto copies = rig.rawCopiesAlongWindow();
    StepInTurn(state, copies, DuelRig::kWindowTicks / copies.size());
    state.counters["dynamic"] = copies.front()->counts().dynamicBodies;
    state.counters["fixtures"] = copies.front()->counts().fixtures;
}

// The blade, heavy and pole weapons: katana, dagger, laser sword, axe, scythe, circular saw,
// hammer, pickaxe, lance, spear; then the thrown and line weapons: boomerang, flail, battle
// axe, shuriken, grapple, whip.
void FiringWeapons(benchmark::internal::Benchmark* b) {
    b->ArgName("weapon");
    for (int weapon : {14, 12, 25, 19, 17, 18, 2, 27, 20, 24, 8, 6, 31, 28, 3, 33})
        b->Arg(weapon);
}

}  // namespace

BENCHMARK(BM_DuelTickFiring)
    ->Apply(FiringWeapons)
    ->UseManualTime()
    ->Iterations(DuelRig::kWindowTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStepFiring)
    ->Apply(FiringWeapons)
    ->Iterations(DuelRig::kWindowTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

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
