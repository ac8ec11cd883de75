// The whole program headless: the computer playing both sides, as `stickfray --headless --mode
// demo` runs it (rounds end, the scene reloads, the next round starts), against Box2D alone
// stepping copies of the same bodies taken along such a run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "DemoRig.hpp"
#include "app/Headless.hpp"
#include "app/RegisterGame.hpp"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One whole headless run per iteration; the run of one tick is the start-up to subtract.
void BM_HeadlessDemo(benchmark::State& state) {
    app::RegisterGameTypes();
    const app::Options o = DemoOptions(state.range(0));
    Discard sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        if (app::RunHeadless(o, out) != 0) state.SkipWithError("the headless run failed");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["ticks"] = static_cast<double>(state.range(0));
}

// Copies of the physics world every 100 ticks along the 20,000 ticks of the demo run above
// (rounds and reloads on the way), each stepped once so that its contacts exist; then each
// stepped `steps` times before the next is taken up.
void RawDemoSteps(benchmark::State& state, int steps) {
    constexpr int kEvery = 100, kCopies = 200;
    std::vector<std::unique_ptr<RawWorld>> copies = DemoWorldCopies(kEvery, kCopies);
    if (copies.empty()) {
        state.SkipWithError("no demo match");
        return;
    }
    StepInTurn(state, copies, static_cast<size_t>(steps));
    double bodies = 0, contacts = 0;
    for (auto& c : copies) {
        bodies += c->counts().dynamicBodies;
        contacts += c->touchingContacts();
    }
    state.counters["dynamic"] = bodies / kCopies;
    state.counters["contacts"] = contacts / kCopies;
}

// Each copy through 20 steps in a row: Box2D alone, its data warm in the caches.
void BM_RawBox2DDemoStep(benchmark::State& state) {
    RawDemoSteps(state, 20);
}

// The same 4,000 steps, one copy after another, so that each step finds its world as cold
// as the game's step does after a tick of other work.
void BM_RawBox2DDemoStepInTurn(benchmark::State& state) {
    RawDemoSteps(state, 1);
}

}  // namespace

BENCHMARK(BM_HeadlessDemo)
    ->Arg(1)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBox2DDemoStep)
    ->Iterations(4000)  // every copy stepped through its own 20 ticks
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DDemoStepInTurn)
    ->Iterations(4000)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

}  // namespace bench
