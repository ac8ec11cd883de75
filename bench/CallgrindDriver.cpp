// Runs the benchmark window of the duel, or Box2D alone on copies of it, for callgrind:
//   valgrind --tool=callgrind --collect-atstart=no bench_callgrind --mode duel|raw|demo|demo-raw
// Only the measured part is collected (each duel physics tick, or each raw step), so the
// instruction total divided by the count printed here is the cost of one. "demo" collects
// 2000 ticks of whole frames of a headless computer-vs-computer match (reloads included),
// "demo-raw" the steps of Box2D alone on copies of such a match's world: the whole
// program against its floor.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "DemoRig.hpp"
#include "DuelRig.hpp"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: bench_callgrind --mode duel|raw|demo|demo-raw\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            mode = argv[++i];
        else
            return Usage();
    }
    if (mode != "duel" && mode != "raw" && mode != "demo-raw" && mode != "demo") return Usage();

    if (mode == "demo") {
        // Whole logic frames of a headless demo, round ends and reloads included.
        auto match = bench::StartDemo();
        if (!match) return 1;
        sf::World& w = match->world();
        while (w.clock().tickCount < 1000)
            match->frame();
        const int64_t from = w.clock().tickCount;
        CALLGRIND_TOGGLE_COLLECT;
        while (w.clock().tickCount < from + 2000)
            match->frame();
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("demo ticks measured: %lld\n",
                    static_cast<long long>(w.clock().tickCount - from));
        return 0;
    }

    if (mode == "demo-raw") {
        // The stretch "demo" measures: a copy every 20 ticks, each stepped through its 20.
        auto copies = bench::DemoWorldCopies(20, 100, 1000);
        int measured = 0;
        for (auto& w : copies)
            for (int s = 0; s < 20; ++s) {
                CALLGRIND_TOGGLE_COLLECT;
                w->step();
                CALLGRIND_TOGGLE_COLLECT;
                ++measured;
            }
        std::printf("raw steps measured: %d (demo world copies: %zu)\n", measured, copies.size());
        return 0;
    }
    bench::DuelRig rig;
    int measured = 0;
    if (mode == "duel") {
        rig.beforeTick = [] { CALLGRIND_TOGGLE_COLLECT; };
        rig.afterTick = [&] {
            CALLGRIND_TOGGLE_COLLECT;
            ++measured;
        };
        int roundEnds = 0;
        while (measured < bench::DuelRig::kWindowTicks) {
            if (!rig.tick()) continue;
            // A round ended: the reload and the new round's warm-up are not measured.
            ++roundEnds;
            int keep = measured;
            rig.beforeTick = rig.afterTick = nullptr;
            rig.settle();
            measured = keep;
            rig.beforeTick = [] { CALLGRIND_TOGGLE_COLLECT; };
            rig.afterTick = [&] {
                CALLGRIND_TOGGLE_COLLECT;
                ++measured;
            };
        }
        std::printf("duel ticks measured: %d (round ends on the way: %d)\n", measured, roundEnds);
    } else {
        auto copies = rig.rawCopiesAlongWindow();
        const int stepsEach = bench::DuelRig::kWindowTicks / static_cast<int>(copies.size());
        for (auto& w : copies)
            for (int s = 0; s < stepsEach; ++s) {
                CALLGRIND_TOGGLE_COLLECT;
                w->step();
                CALLGRIND_TOGGLE_COLLECT;
                ++measured;
            }
        const bench::RawWorld::Counts& c = copies.front()->counts();
        std::printf(
            "raw steps measured: %d (world: %d dynamic, %d static bodies, %d hinges of "
            "which %d limited, %d other joints, %d fixtures)\n",
            measured, c.dynamicBodies, c.staticBodies, c.hinges, c.limitedHinges, c.otherJoints,
            c.fixtures);
    }
    return 0;
}
