// Heap allocations per tick of a moving duel after warm-up (the target is zero), and where
// any come from.
//   bench_allocs [--stacks N]   N: how many distinct call stacks to list (default 12)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.hpp"
#include "DuelRig.hpp"
#include "app/RegisterGame.hpp"
#include "combat/CharHP.hpp"
#include "combat/UnitLife.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/SdlRenderBackend.hpp"
#include "match/SurvivalManage.hpp"
#include "state/GameManager.hpp"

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

// A one-player survival run with the most opponents the run lets fight at once: the score is
// set high enough, the human is kept alive and swings about; opponents die (the human's hits)
// and come back on their own. Counts the ticks in which every opponent of the pool is alive.
void SurvivalAllocs(int stacks) {
    app::RegisterGameTypes();
    sf::SetLogQuiet(true);
    sf::EngineOptions o;
    o.assetDir = SF_ASSET_DIR;
    o.headless = true;
    sf::Engine engine(std::move(o));
    sf::World& w = engine.world();
    w.loadNow("Menu");
    game::GameManager* gm = game::GameManager::instance(w);
    if (!gm) return;
    gm->Survival = gm->OnePlayer = gm->HealthBar = true;
    gm->weaponB = gm->weaponR = 1;
    w.loadNow("duel");
    sf::GameObject* st = w.find("Survival Test");
    auto* manage = st ? st->get<game::SurvivalManage>() : nullptr;
    sf::GameObject* human = w.find("Perso");
    if (!manage || !manage->barre1 || !human) return;
    manage->barre1->TimeRecord = 100;  // as many opponents as the pool holds
    auto alive = [&] {
        int n = 0;
        for (game::UnitLife* u : w.findAll<game::UnitLife>(false))
            n += u->enabled() && !u->dying();
        return n;
    };
    bool counting = false;
    w.onTickStart = [&] {
        engine.input().setScriptStick(1, DuelRig::StickAt(0, w.clock().tickCount));
        if (auto* hp = human->get<game::CharHP>()) hp->Hp = 1;
        if (counting) AllocCounter::resume();
    };
    w.onTickEnd = [&] { AllocCounter::pause(); };
    auto run = [&](int ticks) {
        for (int64_t target = w.clock().tickCount + ticks; w.clock().tickCount < target;)
            engine.frame();
    };
    run(600);  // everyone in, a few deaths and returns on the way
    int most = 0, full = 0;
    AllocCounter::reset(true);
    for (int i = 0; i < DuelRig::kWindowTicks; ++i) {
        int n = alive();  // counted outside the tick: the lookup allocates
        most = std::max(most, n);
        counting = n >= 4;
        full += counting;
        run(1);
    }
    counting = false;
    PrintCounts("survival, ticks with the whole pool alive", full, "tick");
    std::printf("(%d of %d ticks had %d opponents alive)\n", full, DuelRig::kWindowTicks, most);
    AllocCounter::printStacks(stdout, stacks, 12);
}

}  // namespace

// Both fighters hold weapon `n` and let go every 40 ticks, so its power attack keeps firing.
// Warmed up first for 1500 ticks: each pooled object's first showing starts its behaviours and
// builds its physics once.
void WeaponAllocs(int n, int stacks) {
    DuelRig::Setup firing;
    firing.weapons = {n, n};
    firing.releaseEvery = 40;
    DuelRig rig(firing);
    for (int i = 0; i < 1500; ++i)
        if (rig.tick()) rig.settle();
    PlayCounted(rig, DuelRig::kWindowTicks, true, true);
    char what[80];
    std::snprintf(what, sizeof what, "weapon %d firing every 40 ticks, inside the physics ticks",
                  n);
    PrintCounts(what, DuelRig::kWindowTicks, "tick");
    AllocCounter::printStacks(stdout, stacks, 12);
}

int main(int argc, char** argv) {
    int stacks = 12;
    std::vector<int> weapons;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stacks") == 0 && i + 1 < argc) {
            stacks = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--weapon") == 0 && i + 1 < argc) {
            weapons.push_back(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: bench_allocs [--stacks N] [--weapon W]...\n"
                         "  --weapon W: only a duel of weapon W against itself, firing\n");
            return 2;
        }
    }
    if (!weapons.empty()) {
        for (int n : weapons)
            WeaponAllocs(n, stacks);
        return 0;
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
    // Every duel arena in turn: moving parts, trains, pools and hazards tick without allocating.
    for (int arena = 0; arena <= 20; ++arena) {
        DuelRig::Setup on;
        on.arena = arena;
        DuelRig rig(on);
        PlayCounted(rig, window, true, true);
        std::string what = "duel on arena " + std::to_string(arena) + ", inside the physics ticks";
        PrintCounts(what.c_str(), window, "tick");
        AllocCounter::printStacks(stdout, stacks, 12);
    }
    SurvivalAllocs(stacks);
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
