#include "app/WindowPlay.hpp"

#include "engine/core/Log.hpp"

namespace app {

namespace {
// Frames of catch-up per window frame while a replay gets ready (a few seconds of play).
constexpr int kCatchUpBurst = 240;
}  // namespace

WindowPlay::WindowPlay(const Options& o, PlatformFactory platform, SeedSource seed)
    : options_(o), platform_(std::move(platform)), seed_(std::move(seed)) {}

bool WindowPlay::begin(std::string& error, int& exitCode) {
    if (!options_.replayFile.empty()) {
        ReplayFile tape;
        if (!ReplayFile::Load(options_.replayFile, tape, error)) {
            exitCode = 2;
            return false;
        }
        watch_ = Match::Replay(tape, platform_(true), error, exitCode);
        if (!watch_) return false;
        watchingFile_ = true;
        watchFrom_ = 0;
        watchUntil_ = tape.frameCount();
        return true;
    }
    MatchConfig c = ConfigFromOptions(options_);
    c.seed = options_.seedGiven ? options_.seed : seed_();
    live_ = Match::Start(c, platform_(false), error, exitCode);
    if (!live_) return false;
    ++generation_;
    attract_ = c.mode == Mode::Demo;
    return true;
}

bool WindowPlay::startLive(MatchConfig config) {
    int code = 0;
    live_.reset();
    live_ = Match::Start(config, platform_(false), error_, code);
    ++generation_;
    if (!live_) {
        sf::LogError("cannot start a match: " + error_);
        return false;
    }
    attract_ = config.mode == Mode::Demo;
    return true;
}

void WindowPlay::leaveAttract() {
    // Out of the attract mode into a two-player duel (or the menu, once it has one).
    MatchConfig c = live_->config();
    c.mode = Mode::Duel;
    c.start = "menu";
    c.seed = options_.seedGiven ? options_.seed : seed_();
    startLive(c);
}

void WindowPlay::stopWatching() {
    if (watch_) endWatch();
}

void WindowPlay::watchLastRound() {
    const ReplayRecorder& rec = live_->recorder();
    const std::vector<int64_t>& starts = rec.roundStarts();
    int64_t now = live_->world().clock().frameCount;
    if (starts.empty() || now <= starts.back()) return;
    // The round that ended last, with its closing moments; else the one being played.
    int64_t from = starts.size() >= 2 ? starts[starts.size() - 2] : starts.back();
    int64_t until = starts.size() >= 2 ? starts.back() : now;
    int code = 0;
    watch_ = Match::Replay(rec.file(), platform_(true), error_, code);
    if (!watch_) {
        sf::LogError("cannot replay the last round: " + error_);
        return;
    }
    watch_->setRecording(false);
    watchingFile_ = false;
    watchFrom_ = from;
    watchUntil_ = until;
}

void WindowPlay::endWatch() {
    std::unique_ptr<Match> done = std::move(watch_);
    if (!watchingFile_ || live_) return;
    // After a replay file the players take over with the same kind of match.
    MatchConfig c = done->config();
    c.seed = seed_();
    c.start = "duel";
    c.rounds = 0;  // a window match has no set length
    c.ticks = -1;
    startLive(c);
}

void WindowPlay::frame() {
    if (!watch_) {
        if (!live_) return;
        live_->frame();
        const sf::Input& in = live_->engine().input();
        bool touched = false;
        for (const sf::Touch& t : in.frameTouches())
            touched = touched || t.phase == sf::TouchPhase::Began;
        if (attract_ && (in.pressed(sf::Key::Any) || touched))
            leaveAttract();
        else if (in.pressed(sf::Key::Replay))
            watchLastRound();
        return;
    }
    sf::World& w = watch_->world();
    if (w.clock().frameCount < watchFrom_) {
        for (int i = 0; i < kCatchUpBurst && w.clock().frameCount < watchFrom_; ++i)
            if (!watch_->frame()) break;
        return;
    }
    if (w.clock().frameCount >= watchUntil_ || !watch_->frame()) endWatch();
}

Match& WindowPlay::shown() {
    if (watch_ && (watch_->world().clock().frameCount >= watchFrom_ || !live_)) return *watch_;
    return *live_;
}

std::string WindowPlay::title() const {
    if (watch_) {
        if (watch_->world().clock().frameCount < watchFrom_)
            return "Stickfray - getting the replay ready";
        return "Stickfray - replay (any key goes back)";
    }
    if (attract_) return "Stickfray - demo (any key to play)";
    return "Stickfray";
}

bool WindowPlay::finish(std::string& error) {
    if (options_.recordFile.empty()) return true;
    Match* m = live_ ? live_.get() : watch_.get();
    if (!m) return true;
    return m->recorder().file().save(options_.recordFile, error);
}

}  // namespace app
