/*
 * Builds a match and drives it frame by frame. Start, Replay and Follow share boot, which makes
 * the engine, loads the scenes and then hooks the world's tick callbacks; Replay copies its file
 * and hands the copy to Follow. A frame then takes in played-back or scripted input, runs the
 * engine and, when recording is on, calls the recorder on both sides of it.
 */
#include "app/Match.hpp"

#include "app/MatchSetup.hpp"
#include "engine/platform/App.hpp"
#include "match/GameInterface.hpp"

namespace app {

std::unique_ptr<Match> Match::Start(const MatchConfig& config, Platform platform,
                                    std::string& error, int& exitCode) {
    std::unique_ptr<Match> m(new Match());
    m->config_ = config;
    if (!m->boot(platform, error, exitCode)) return nullptr;
    return m;
}

std::unique_ptr<Match> Match::Replay(const ReplayFile& file, Platform platform, std::string& error,
                                     int& exitCode) {
    auto tape = std::make_unique<ReplayFile>(file);
    // following_ points at the copy held by tape. Moving the unique_ptr into tape_ does not move
    // the file itself, so that pointer stays valid.
    std::unique_ptr<Match> m = Follow(*tape, std::move(platform), error, exitCode);
    if (m) m->tape_ = std::move(tape);
    return m;
}

std::unique_ptr<Match> Match::Follow(const ReplayFile& recording, Platform platform,
                                     std::string& error, int& exitCode) {
    std::unique_ptr<Match> m(new Match());
    m->config_ = recording.config;
    m->following_ = &recording;
    platform.dataDir.clear();
    auto app = std::make_unique<sf::HeadlessApp>();
    app->lang = recording.language;
    platform.app = std::move(app);
    if (!m->boot(platform, error, exitCode)) return nullptr;
    m->player_ = std::make_unique<ReplayPlayer>(recording);
    return m;
}

Match::~Match() {
    // Members die in reverse order of declaration, so recorder_ and player_ go before the engine
    // whose callbacks use them; the callbacks are therefore cleared first. engine_ is null when
    // its constructor threw.
    if (engine_) {
        engine_->world().onTickStart = nullptr;
        engine_->world().onTickEnd = nullptr;
        engine_->world().onSceneLoaded = nullptr;
    }
}

bool Match::boot(Platform& platform, std::string& error, int& exitCode) {
    sf::EngineOptions eo;
    eo.assetDir = platform.assetDir;
    eo.dataDir = platform.dataDir;
    eo.seed = config_.seed;
    eo.headless = platform.headless;
    eo.screenSize = config_.screen;
    eo.audioDevice = std::move(platform.audio);
    eo.app = std::move(platform.app);
    try {
        engine_ = std::make_unique<sf::Engine>(std::move(eo));
        if (following_) following_->settings.applyTo(engine_->settings());
        recorder_.begin(config_, *engine_);
        sf::World& w = engine_->world();
        // Installed before the loads, so that a demo's hook already sees the first "duel" scene.
        InstallMode(w, config_);
        w.loadNow("Menu");
        if (std::string bad = game::GameInterface(w).contentError(); !bad.empty())
            throw sf::AssetError(bad);
        if (config_.start != "menu" || !game::GameInterface(w).hasMenu()) {
            ApplyMatchOptions(config_, w);
            w.loadNow("duel");
            if (!CheckWeapons(w, config_, error)) {
                exitCode = 2;
                return false;
            }
        }
    } catch (const sf::AssetError& e) {
        error = std::string("broken game data: ") + e.what();
        exitCode = 3;
        return false;
    }
    sf::World& w = engine_->world();
    w.onTickStart = [this] {
        if (script_) script_->apply(engine_->world().clock().tickCount, engine_->input());
        if (player_) player_->tickStart(*engine_);
    };
    w.onTickEnd = [this] {
        if (recording_) recorder_.tickEnd(*engine_);
        if (onTickEnd) onTickEnd();
    };
    return true;
}

bool Match::frame() {
    if (player_ && !player_->beforeFrame(*engine_)) return false;
    // Input keyed by frame goes in here, input keyed by tick in onTickStart, which runs inside
    // engine_->frame().
    if (script_) script_->applyFrame(engine_->world().clock().frameCount, engine_->input());
    if (recording_) recorder_.beforeFrame(*engine_);
    engine_->frame();
    if (recording_) recorder_.afterFrame(*engine_);
    return true;
}

void Match::stopReplay() {
    if (!player_) return;
    // following_ stays set, so replayFile() still returns the recording after replaying() has
    // turned false.
    player_->release(*engine_);
    player_.reset();
}

}  // namespace app
