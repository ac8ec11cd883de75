#include "app/Window.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DataCheckRun.hpp"
#include "app/DataDir.hpp"
#include "app/Report.hpp"
#include "app/WindowPlay.hpp"
#include "engine/Engine.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/ControllerMappings.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/AssetDir.hpp"
#include "engine/render/ArtPicture.hpp"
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

// The game's icon, drawn from its art (the desktop's own icon comes from the installed files).
void SetWindowIcon(SDL_Window* window, const sf::AssetLibrary& assets) {
    sf::ArtPtr art = assets.art("app_icon");
    std::vector<uint8_t> rgba;
    std::string error;
    const int size = 64;
    if (!art || !sf::DrawArtPicture(*art, size, rgba, &error)) {
        sf::LogWarning("window icon: " + (art ? error : std::string("no art \"app_icon\"")));
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// A key, a touch or a button going down: what ends a replay.
bool IsPress(const SDL_Event& e) {
    return (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_FINGERDOWN ||
           e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
}

// Devices feed the live match's input; a new match gets a new feeder, with the game
// controllers that are plugged in.
std::unique_ptr<sf::SdlInput> BindDevices(sf::Engine& engine, SDL_Window* window,
                                          SDL_Renderer* renderer) {
    auto input = std::make_unique<sf::SdlInput>(engine.input());
    input->setOutputSizeQuery([renderer] { return OutputSize(renderer); });
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    input->setPixelScale(ww > 0 ? OutputSize(renderer).x / static_cast<float>(ww) : 1.0f);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            SDL_Event added{};
            added.type = SDL_CONTROLLERDEVICEADDED;
            added.cdevice.which = i;
            input->handle(added);
        }
    return input;
}

}  // namespace

int RunWindow(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    // For start-up benchmarks: quit after this many frames, saying when the first was shown.
    const char* quitAfter = std::getenv("SF_QUIT_AFTER_FRAMES");
    const long framesToShow = quitAfter ? std::strtol(quitAfter, nullptr, 10) : 0;
    long framesShown = 0;
    sf::AssetDirSearch assets = sf::FindAssetDir(o.assetsDir);
    if (!assets.found()) {
        std::fprintf(stderr, "stickfray: %s\n", assets.error.c_str());
        return assets.exitCode;
    }
    if (std::string error; !DataCheckedAtStart(assets.dir, error)) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return 3;
    }
    if (std::string error; !o.dataDir.empty() && !CheckDataDir(o.dataDir, error)) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return 2;
    }
    // --ticks: close after that much game time (60 logic frames are 50 ticks), paused or not.
    const int64_t framesToRun = o.ticks >= 0 ? (o.ticks * 6 + 4) / 5 : -1;
    int64_t framesRun = 0;
    sf::SdlInput::SetHints();
    // The window's class names the desktop entry, so the desktop shows the entry's icon.
    setenv("SDL_VIDEO_X11_WMCLASS", SF_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", SF_APP_ID, 0);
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
    // The game's art is read, and its meshes made, while the window and its renderer are set
    // up; the match's engine then finds it ready (a broken file is reported by that engine).
    std::thread warm([dir = assets.dir] {
        try {
            sf::AssetLibrary library(dir);
        } catch (const sf::AssetError&) {
        }
    });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } joinWarm{warm};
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
    // Mappings the player added must be in before the first controller is opened.
    std::string dataDir = o.dataDir.empty() ? sf::UserDataDir() : o.dataDir;
    sf::LoadControllerMappings(dataDir);
    sdl.renderer =
        SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "stickfray: cannot draw in the window (%s)\n", SDL_GetError());
        return 1;
    }
    sf::SdlRenderBackend backend(sdl.renderer);
    bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;

    // The live match plays on the real devices; replays are silent and touch nothing outside.
    auto platform = [&](bool replay) {
        Match::Platform p;
        p.assetDir = assets.dir;
        p.dataDir = dataDir;
        p.headless = false;
        if (!replay) {
            if (audio) p.audio = sf::CreateSdlAudioDevice();
            if (!p.audio) sf::LogWarning("no sound device: playing silently");
            p.app = std::make_unique<sf::SdlApp>();
        }
        return p;
    };
    auto seed = [] { return static_cast<uint64_t>(SDL_GetPerformanceCounter()); };
    WindowPlay play(o, platform, seed);
    std::string error;
    int code = 0;
    if (warm.joinable()) warm.join();
    if (!play.begin(error, code)) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return code;
    }
    SetWindowIcon(sdl.window, play.shown().engine().assets());

    std::unique_ptr<sf::SdlInput> input;
    int bound = -1;  // live match generation the devices feed
    std::string title;
    // Logic runs on the same fixed clock as headless runs: 60 frames and 50 ticks per second
    // of game time; drawing happens at the display's rate, interpolated in between.
    const double frameSeconds = 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double pending = 0;
    bool fullscreen = false;
    bool quit = false;
    while (!quit && play.running()) {
        if (play.liveGeneration() != bound) {
            input.reset();
            if (Match* live = play.liveMatch())
                input = BindDevices(live->engine(), sdl.window, sdl.renderer);
            bound = play.liveGeneration();
        }
        SDL_Event e;
        while (play.liveGeneration() == bound && SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                e.key.keysym.scancode == SDL_SCANCODE_F11) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                continue;
            }
            if (play.watching() && IsPress(e)) {
                play.stopWatching();
                continue;
            }
            if (play.liveMatch() && play.liveGeneration() == bound && input) input->handle(e);
        }
        if (Match* m = play.live())
            if (m->engine().app().quitRequested()) quit = true;
        uint64_t now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / freq;
        last = now;
        if (pending > 0.25) pending = 0.25;  // after a stall, slow down instead of racing
        while (pending >= frameSeconds && play.running() && framesRun != framesToRun) {
            play.frame();
            ++framesRun;
            pending -= frameSeconds;
        }
        if (framesRun == framesToRun) quit = true;
        if (!play.running()) break;
        if (Match* m = play.live()) m->engine().input().setScreenSize(OutputSize(sdl.renderer));
        float extraUnits = static_cast<float>(pending * sf::Clock::kUnitsPerSecond);
        play.shown().engine().render(backend, extraUnits);
        if (framesToShow > 0 && ++framesShown == 1)
            std::fprintf(stderr, "stickfray: first frame shown after %.1f ms\n",
                         std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - started)
                             .count());
        if (framesToShow > 0 && framesShown >= framesToShow) quit = true;
        if (play.title() != title) {
            title = play.title();
            SDL_SetWindowTitle(sdl.window, title.c_str());
        }
    }
    input.reset();
    if (framesToRun >= 0 && play.running()) {
        // A scripted window run ends like a headless one: with the state of the game.
        sf::World& w = play.shown().world();
        nlohmann::ordered_json state;
        state["tick"] = w.clock().tickCount;
        state["fighters"] = FightersJson(w);
        state["scene"] = w.activeSceneName();
        std::printf("%s\n", state.dump().c_str());
    }
    if (!play.finish(error)) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return 1;
    }
    if (!play.running()) {
        std::fprintf(stderr, "stickfray: %s\n", play.lastError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
