// Heap allocations per tick of a moving duel after warm-up (the target is zero), and where
// any come from.
//   bench_allocs [--stacks N]   N: how many distinct call stacks to list (default 12)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AllocCounter.hpp"
#include "DuelRig.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace {

using bench::AllocCounter;
using bench::DuelRig;

void PrintCounts(const char* what, int per, const char* unit) {
    AllocCounter::Counts c = AllocCounter::counts();
    double n = per > 0 ? per : 1;
    std::printf(
        "%s: %.3f allocations per %s (operator new %.3f, malloc %.3f), %.1f bytes per %s"
        " [%llu + %llu over %d]\n",
        what, static_cast<double>(c.news + c.mallocs) / n, unit, static_cast<double>(c.news) / n,
        static_cast<double>(c.mallocs) / n, static_cast<double>(c.bytes) / n, unit,
        static_cast<unsigned long long>(c.news), static_cast<unsigned long long>(c.mallocs), per);
}

// Plays `ticks` ticks with counting on for whole frames, or only inside the physics ticks.
// A round that ends on the way (reload and warm-up) is left out of the count.
void PlayCounted(DuelRig& rig, int ticks, bool keepStacks, bool ticksOnly) {
    AllocCounter::reset(keepStacks);
    if (ticksOnly) {
        rig.beforeTick = [] { AllocCounter::resume(); };
        rig.afterTick = [] { AllocCounter::pause(); };
    } else {
        AllocCounter::resume();
    }
    int roundEnds = 0;
    for (int i = 0; i < ticks; ++i) {
        if (!rig.tick()) continue;
        ++roundEnds;
        AllocCounter::pause();
        auto before = rig.beforeTick;
        rig.beforeTick = nullptr;
        rig.settle();
        rig.beforeTick = before;
        if (!ticksOnly) AllocCounter::resume();
    }
    AllocCounter::pause();
    rig.beforeTick = rig.afterTick = nullptr;
    if (roundEnds) std::printf("(%d round ends on the way, left out)\n", roundEnds);
}

}  // namespace

int main(int argc, char** argv) {
    int stacks = 12;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stacks") == 0 && i + 1 < argc) {
            stacks = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_allocs [--stacks N]\n");
            return 2;
        }
    }
    const int window = DuelRig::kWindowTicks;
    {
        DuelRig rig;
        PlayCounted(rig, window, true, false);
        PrintCounts("duel, whole logic frames", window, "tick");
        AllocCounter::printStacks(stdout, stacks, 12);
    }
    {
        DuelRig rig;
        PlayCounted(rig, window, false, true);
        PrintCounts("duel, inside the physics ticks only", window, "tick");
    }
    {
        DuelRig::Setup heard;
        heard.events = true;
        DuelRig rig(heard);
        PlayCounted(rig, window, false, true);
        PrintCounts("duel with its events heard, inside the physics ticks", window, "tick");
        std::printf("(%lld events heard)\n", static_cast<long long>(rig.heard()));
    }
    {
        DuelRig rig;
        auto backend = sf::SdlRenderBackend::CreateOffscreen(1280, 720);
        if (!backend) {
            std::printf("drawing: no software renderer\n");
            return 0;
        }
        for (int i = 0; i < 10; ++i) {
            rig.frame();
            rig.engine().render(*backend);
        }
        // Call stacks from a few frames only: the software renderer allocates a lot.
        const int frames = 200, traced = 3;
        AllocCounter::reset(true);
        for (int i = 0; i < traced; ++i) {
            rig.frame();
            AllocCounter::resume();
            rig.engine().render(*backend);
            AllocCounter::pause();
        }
        std::printf("drawing, call sites over %d frames:\n", traced);
        AllocCounter::printStacks(stdout, stacks, 12);
        AllocCounter::reset(false);
        for (int i = 0; i < frames; ++i) {
            rig.frame();
            AllocCounter::resume();
            rig.engine().render(*backend);
            AllocCounter::pause();
        }
        PrintCounts("drawing a duel frame (offscreen)", frames, "frame");
    }
    return 0;
}
