// Loading the match scene (a round reload) and drawing one duel frame in software.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "DuelRig.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace bench {
namespace {

int frameTriangles = 9000;  // set by BM_DrawDuelFrame, which runs first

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

// Times the load and the first frame that ticks (start hooks: the arena and the weapons are
// set up), a few untimed ticks after each.
void ReloadToFirstTick(benchmark::State& state, DuelRig& rig) {
    for (auto _ : state) {
        rig.world().loadNow("duel");
        rig.tick();
        state.PauseTiming();
        rig.ticks(4);
        state.ResumeTiming();
    }
}

void BM_RoundReloadToFirstTick(benchmark::State& state) {
    DuelRig rig;
    ReloadToFirstTick(state, rig);
}

// The same reload to the first tick on each duel arena (argument: its number); the arenas
// with pools make their copies in that tick.
void BM_RoundReloadOnArena(benchmark::State& state) {
    DuelRig::Setup setup;
    setup.arena = static_cast<int>(state.range(0));
    DuelRig rig(setup);
    ReloadToFirstTick(state, rig);
    state.counters["objects"] = static_cast<double>(rig.world().liveObjectCount());
    state.counters["bodies"] = static_cast<double>(rig.engine().physics().bodies().size());
}

int Triangles(const sf::DrawList& list) {
    size_t n = 0;
    for (const sf::DrawBatch& b : list.batches)
        n += b.indexCount / 3;
    return static_cast<int>(n);
}

void BM_DrawDuelFrame(benchmark::State& state) {
    DuelRig rig;
    auto backend = sf::SdlRenderBackend::CreateOffscreen(1280, 720);
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    sf::SceneRenderer renderer(*backend);
    renderer.render(rig.world(), 1);  // first frame: fonts and text textures
    double triangles = 0, batches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.frame();
        state.ResumeTiming();
        renderer.render(rig.world(), rig.engine().interpolationAlpha());
        triangles += Triangles(renderer.lastList());
        batches += static_cast<double>(renderer.lastList().batches.size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["triangles"] = triangles / n;
    state.counters["batches"] = batches / n;
    frameTriangles = static_cast<int>(triangles / n + 0.5);
}

// One duel frame caught in play (a round under way, both fighters swinging), for the two
// benchmarks below that draw it again and again.
struct CaughtFrame {
    DuelRig rig;
    std::unique_ptr<sf::SdlRenderBackend> backend =
        sf::SdlRenderBackend::CreateOffscreen(1280, 720);
    std::unique_ptr<sf::SceneRenderer> renderer;
    CaughtFrame() {
        if (!backend) return;
        renderer = std::make_unique<sf::SceneRenderer>(*backend);
        for (int i = 0; i < 30; ++i) {  // text made, particles flying, a trail or two
            rig.frame();
            renderer->render(rig.world(), rig.engine().interpolationAlpha());
        }
    }
};

// The game drawing that same state every time: its draw list made from the scene, then drawn.
void BM_DrawCaughtDuelFrame(benchmark::State& state) {
    CaughtFrame f;
    if (!f.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const float alpha = f.rig.engine().interpolationAlpha();
    for (auto _ : state)
        f.renderer->render(f.rig.world(), alpha);
    state.counters["triangles"] = Triangles(f.renderer->lastList());
    state.counters["batches"] = static_cast<double>(f.renderer->lastList().batches.size());
}

// The fair floor of that frame: SDL2 given the frame's own vertex and index lists, each run of
// one texture and one blend mode in one SDL_RenderGeometry call (what is opaque without
// blending), into the same 1280x720 software surface.
void BM_Sdl2CaughtDuelFrame(benchmark::State& state) {
    CaughtFrame f;
    if (!f.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const sf::DrawList list = f.renderer->lastList();
    SDL_Renderer* r = f.backend->renderer();
    struct Call {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        int first, count;
    };
    std::vector<Call> calls;
    for (const sf::DrawBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        SDL_Texture* tex = b.texture ? f.backend->sdlTexture(b.texture) : nullptr;
        if (b.texture && !tex) continue;
        const SDL_BlendMode blend = b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        Call c{tex, blend, static_cast<int>(b.firstIndex), static_cast<int>(b.indexCount)};
        if (!calls.empty() && calls.back().texture == tex && calls.back().blend == blend &&
            calls.back().first + calls.back().count == c.first)
            calls.back().count += c.count;
        else
            calls.push_back(c);
    }
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
    const int nverts = static_cast<int>(list.vertices.size());
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Call& c : calls) {
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_RenderGeometry(r, c.texture, verts, nverts, list.indices.data() + c.first, c.count);
        }
        SDL_RenderPresent(r);
    }
    state.counters["triangles"] = Triangles(list);
    state.counters["calls"] = static_cast<double>(calls.size());
}

// The floor of drawing: SDL2 on its own drawing as many triangles at 1280x720, a grid of
// flat-coloured triangles that covers the screen once, in one call (a screen's worth of
// pixels, as a frame has). Opaque: SDL's cheapest way; blended: every triangle blended.
void BM_Sdl2Triangles(benchmark::State& state, bool blended) {
    const int want = state.range(0) > 0 ? static_cast<int>(state.range(0)) : frameTriangles;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    int cols = 1, rows = 1;
    while (2 * cols * rows < want) {
        if (cols * 9 <= rows * 16)
            ++cols;
        else
            ++rows;
    }
    std::vector<SDL_Vertex> v;
    const float w = 1280.0f / static_cast<float>(cols), h = 720.0f / static_cast<float>(rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const float x = static_cast<float>(i) * w, y = static_cast<float>(j) * h;
            const SDL_Color a{static_cast<Uint8>(i * 7), static_cast<Uint8>(j * 5), 90, 255};
            const SDL_Color b{static_cast<Uint8>(i * 7 + 3), static_cast<Uint8>(j * 5), 60, 255};
            for (const SDL_FPoint p : {SDL_FPoint{x, y}, {x + w, y}, {x + w, y + h}})
                v.push_back({p, a, {0, 0}});
            for (const SDL_FPoint p : {SDL_FPoint{x, y}, {x + w, y + h}, {x, y + h}})
                v.push_back({p, b, {0, 0}});
        }
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
        SDL_RenderPresent(r);
    }
    state.counters["triangles"] = static_cast<double>(v.size() / 3);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(BM_RoundReload)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_RoundReloadToFirstTick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RoundReloadOnArena)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDuelFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_DrawCaughtDuelFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Sdl2CaughtDuelFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
// Argument 0: as many triangles as the duel frame just drawn had.
BENCHMARK_CAPTURE(BM_Sdl2Triangles, opaque, false)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Sdl2Triangles, blended, true)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace bench
