#include "app/Window.hpp"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/platform/App.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace app {

namespace {

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

sf::Vec2 OutputSize(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

int RunWindow(const Options& o, const std::string& argv0) {
    sf::SdlInput::SetHints();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SdlSession sdl;
    bool initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    // SDL falls back to drivers that draw nowhere when there is no display; unless asked for
    // by name, treat those as no display at all.
    const char* driver = initialised ? SDL_GetCurrentVideoDriver() : nullptr;
    bool invisible = driver && (std::string(driver) == "offscreen" ||
                                std::string(driver) == "dummy" || std::string(driver) == "evdev");
    if (!initialised || (invisible && !SDL_getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(
            stderr,
            "stickfray: no display to open a window on%s%s%s.\n"
            "Run it where a display is available, or use --headless to play without one.\n",
            initialised ? "" : " (", initialised ? "" : SDL_GetError(), initialised ? "" : ")");
        return 1;
    }
    sdl.window =
        SDL_CreateWindow("Stickfray", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                         o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::fprintf(stderr,
                     "stickfray: cannot open a window (%s); use --headless to play without one.\n",
                     SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 480, 270);
    sdl.renderer =
        SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "stickfray: cannot draw in the window (%s)\n", SDL_GetError());
        return 1;
    }
    sf::SdlRenderBackend backend(sdl.renderer);

    sf::EngineOptions eo;
    eo.assetDir = sf::FindAssetDir(argv0);
    eo.dataDir = o.dataDir.empty() ? sf::UserDataDir() : o.dataDir;
    eo.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    eo.headless = false;
    eo.screenSize = OutputSize(sdl.renderer);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) eo.audioDevice = sf::CreateSdlAudioDevice();
    if (!eo.audioDevice) sf::LogWarning("no sound device: playing silently");
    eo.app = std::make_unique<sf::SdlApp>();
    std::unique_ptr<sf::Engine> engine;
    try {
        engine = std::make_unique<sf::Engine>(std::move(eo));
        engine->world().loadNow("Menu");
    } catch (const sf::AssetError& e) {
        std::fprintf(stderr, "stickfray: broken game data: %s\n", e.what());
        return 3;
    }

    sf::SdlInput input(engine->input());
    input.setOutputSizeQuery([&] { return OutputSize(sdl.renderer); });
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    input.setPixelScale(ww > 0 ? OutputSize(sdl.renderer).x / static_cast<float>(ww) : 1.0f);

    // Logic runs on the same fixed clock as headless runs: 60 frames and 50 ticks per second
    // of game time; drawing happens at the display's rate, interpolated in between.
    const double frameSeconds = 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double pending = 0;
    bool fullscreen = false;
    while (!engine->app().quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) engine->app().quit();
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                e.key.keysym.scancode == SDL_SCANCODE_F11) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            input.handle(e);
        }
        uint64_t now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / freq;
        last = now;
        if (pending > 0.25) pending = 0.25;  // after a stall, slow down instead of racing
        while (pending >= frameSeconds) {
            engine->frame();
            pending -= frameSeconds;
        }
        engine->input().setScreenSize(OutputSize(sdl.renderer));
        float extraUnits = static_cast<float>(pending * sf::Clock::kUnitsPerSecond);
        engine->render(backend, extraUnits);
    }
    return 0;
}

}  // namespace app
