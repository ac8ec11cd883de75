/*
 * Builds the engine's services in dependency order and drives them frame by frame. The asset
 * library comes first because physics and audio are set up from it, and the world comes last
 * because it receives plain pointers to the others. frame() advances the simulation, while
 * render() only draws its current state, blending between ticks; screenshot() uses the same path
 * with an offscreen back end.
 */
#include "engine/Engine.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/platform/CacheFolder.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace sf {

std::string DefaultSoundCacheDir() {
    std::string dir = CacheFolder::UserDir();
    // An empty folder stays empty; adding "sounds" to it would give a path relative to the working
    // directory.
    return dir.empty() ? dir : (std::filesystem::path(dir) / "sounds").string();
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assets_ = std::make_unique<AssetLibrary>(options_.assetDir);
    physics_ = std::make_unique<PhysicsWorld>(assets_->project().physics);
    audio_ = std::make_unique<Audio>(options_.audioDevice ? std::move(options_.audioDevice)
                                                          : std::make_unique<NullAudioDevice>());
    assets_->loadClips(*audio_);
    // The null device needs no samples, so headless runs skip this work.
    if (audio_->device().needsSamples()) {
        // Heard sounds: made ahead in the background (music first), kept between runs.
        audio_->setCacheDir(options_.soundCacheDir);
        audio_->prefetch();
    }
    std::string settingsPath;
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be made does not stop the
        // engine from starting.
        std::filesystem::create_directories(options_.dataDir, ec);
        settingsPath = (std::filesystem::path(options_.dataDir) / "settings.json").string();
    }
    settings_ = std::make_unique<Settings>(settingsPath);
    app_ = options_.app ? std::move(options_.app) : std::make_unique<HeadlessApp>();
    input_.setScreenSize(options_.screenSize);
    Services s;
    s.physics = physics_.get();
    s.input = &input_;
    s.audio = audio_.get();
    s.settings = settings_.get();
    s.app = app_.get();
    s.scenes = assets_.get();
    world_ = std::make_unique<World>(s, options_.seed);
    world_->addExtension<ParticleSystem>();
    // Captures this, so the engine must stay at one address while the world lives. The screen size
    // is read on each call and so follows later changes.
    world_->isVisible = [this](const GameObject& o) {
        return visibility_.seen(*world_, o, input_.screenSize());
    };
}

Engine::~Engine() {
    // The renderer and the world go first, while the services the world points to still exist.
    renderer_.reset();
    world_.reset();
}

void Engine::frame() {
    world_->runFrame(kFrameUnits);
    // Particles and audio come after the world's step, so they use this frame's time deltas. Audio
    // takes the unscaled one, so slow motion does not stretch its timing.
    ParticleSystem::Advance(*world_, world_->clock().frameDelta);
    UpdateAudio(*world_, world_->clock().unscaledFrameDelta);
}

float Engine::interpolationAlpha(float extraUnits) const {
    const Clock& c = world_->clock();
    // Only the extra time is scaled, as it is real time: at half speed, 2 extra units add 1 to the
    // accumulator. The clamp keeps drawing from running past the latest tick.
    float scaled = extraUnits * c.timeScale;
    return Clamp((static_cast<float>(c.tickAccumulator) + scaled) / Clock::kUnitsPerTick, 0.0f,
                 1.0f);
}

void Engine::render(RenderBackend& backend, float extraUnits) {
    // A renderer is tied to one back end, so switching between a window and a screenshot builds a
    // new one each time.
    if (!renderer_ || rendererBackend_ != &backend) {
        renderer_ = std::make_unique<SceneRenderer>(backend);
        rendererBackend_ = &backend;
    }
    input_.setScreenSize(backend.outputSize());
    renderer_->render(*world_, interpolationAlpha(extraUnits));
}

}  // namespace sf

namespace sf {

bool Engine::screenshot(const std::string& path, std::string* error) {
    Vec2 size = input_.screenSize();
    // Created at the first screenshot with the screen size of that moment, then reused.
    if (!offscreen_) {
        offscreen_ =
            SdlRenderBackend::CreateOffscreen(static_cast<int>(size.x), static_cast<int>(size.y));
        if (!offscreen_) {
            if (error) *error = "no software renderer";
            return false;
        }
    }
    render(*offscreen_);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!offscreen_->readPixels(rgba, w, h)) {
        if (error) *error = "cannot read the picture back";
        return false;
    }
    return WritePng(path, rgba, w, h, error);
}

}  // namespace sf
