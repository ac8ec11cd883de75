// The engine as a whole: the game's data, the world and its services, and the fixed-step
// frame. The same engine runs in a window and headless; only the back ends differ.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/Visibility.hpp"

namespace sf {

// The sounds folder in the user's cache folder (empty when there is none).
std::string DefaultSoundCacheDir();

struct EngineOptions {
    std::string assetDir;
    std::string dataDir;  // where the settings file lives; empty: memory only
    uint64_t seed = 1;
    bool headless = true;
    Vec2 screenSize{1280, 720};                // headless screen (touch coordinates, screenshots)
    std::unique_ptr<AudioDevice> audioDevice;  // null: the null device
    // Where synthesised sounds are kept between runs (empty: not kept).
    std::string soundCacheDir = DefaultSoundCacheDir();
    std::unique_ptr<AppServices> app;  // null: headless services
};

class Engine {
  public:
    // Throws AssetError when the data cannot be read.
    explicit Engine(EngineOptions options);
    ~Engine();

    World& world() { return *world_; }
    AssetLibrary& assets() { return *assets_; }
    Input& input() { return input_; }
    Audio& audio() { return *audio_; }
    Settings& settings() { return *settings_; }
    AppServices& app() { return *app_; }
    PhysicsWorld& physics() { return *physics_; }

    // One logic frame of 1/60 s of virtual time: physics ticks, delayed calls, frame ticks,
    // sound players.
    void frame();
    // Renders the current state into `backend`, interpolating bodies by the physics
    // accumulator plus `extraUnits` of real time not yet simulated (window mode).
    void render(RenderBackend& backend, float extraUnits = 0);
    // Renders headless into a PNG (software renderer, no display needed).
    bool screenshot(const std::string& path, std::string* error = nullptr);
    // Physics interpolation factor for drawing (0..1).
    float interpolationAlpha(float extraUnits = 0) const;

    static constexpr int64_t kFrameUnits = 5;  // 1/60 s in clock units

  private:
    EngineOptions options_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<PhysicsWorld> physics_;
    Input input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RenderBackend> offscreen_;
    std::unique_ptr<SceneRenderer> renderer_;
    RenderBackend* rendererBackend_ = nullptr;
    VisibilityTest visibility_;
};

}  // namespace sf
