// Loading the match scene (a round reload) and drawing one duel frame in software.
#include <benchmark/benchmark.h>

#include "DuelRig.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace bench {
namespace {

// The load itself: the old round goes, the new one is built and its load hooks run.
void BM_RoundReload(benchmark::State& state) {
    DuelRig rig;
    for (auto _ : state) {
        rig.world().loadNow("duel");
        state.PauseTiming();
        rig.ticks(5);  // the round starts, as it would before the next reload
        state.ResumeTiming();
    }
}

// The load and the first frame that ticks (start hooks: the arena and the weapons are set up).
void BM_RoundReloadToFirstTick(benchmark::State& state) {
    DuelRig rig;
    for (auto _ : state) {
        rig.world().loadNow("duel");
        rig.tick();
        state.PauseTiming();
        rig.ticks(4);
        state.ResumeTiming();
    }
}

void BM_DrawDuelFrame(benchmark::State& state) {
    DuelRig rig;
    auto backend = sf::SdlRenderBackend::CreateOffscreen(1280, 720);
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    rig.engine().render(*backend);  // first frame: fonts and text textures
    for (auto _ : state) {
        state.PauseTiming();
        rig.frame();
        state.ResumeTiming();
        rig.engine().render(*backend);
    }
}

}  // namespace

BENCHMARK(BM_RoundReload)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_RoundReloadToFirstTick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DrawDuelFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace bench
