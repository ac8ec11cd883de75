#include "app/WindowPlay.hpp"

#include "engine/core/Log.hpp"

namespace app {

namespace {
// Frames of catch-up per window frame while a replay gets ready (a few seconds of play).
constexpr int kCatchUpBurst = 240;
// Frames the follower of the live match may play per window frame (a few times real time:
// it is a round behind, and catches up on a round in a few seconds).
constexpr int kFollowBurst = 8;
// Input the follower has played is let go of in pieces this large.
constexpr int64_t kForgetEvery = 600;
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
    if (startLive(c, false)) return true;
    error = error_;
    exitCode = startCode_;
    return false;
}

bool WindowPlay::startLive(MatchConfig config, bool logFailure) {
    startCode_ = 0;
    lastRound_.reset();  // it plays the old match's recording
    live_.reset();
    live_ = Match::Start(config, platform_(false), error_, startCode_);
    ++generation_;
    if (!live_) {
        if (logFailure) sf::LogError("cannot start a match: " + error_);
        return false;
    }
    attract_ = config.mode == Mode::Demo;
    // The attract mode ends at any key, R included: it needs no recording.
    live_->setRecording(!attract_ || !options_.recordFile.empty());
    followerFailed_ = false;
    return true;
}

size_t WindowPlay::keptFrames() const {
    if (!live_) return 0;
    const ReplayFile& f = live_->recorder().file();
    return static_cast<size_t>(f.frameCount() - f.firstFrame());
}

void WindowPlay::followLive() {
    if (!live_ || attract_) return;
    const std::vector<int64_t>& starts = live_->recorder().roundStarts();
    if (!lastRound_) {
        // Made when the first round starts (a scene load, a pause anyway), not at the start
        // of the game: it plays the recording from its beginning, all of which is kept.
        if (starts.empty() || followerFailed_) return;
        std::string error;
        int code = 0;
        lastRound_ = Match::Follow(live_->recorder().file(), platform_(true), error, code);
        if (!lastRound_) {
            sf::LogError("the last round cannot be kept for watching: " + error);
            followerFailed_ = true;
            return;
        }
    }
    // The follower waits at the start of the round that ended last (of the match's first
    // round while it is being played).
    int64_t target = starts.empty()       ? 0
                     : starts.size() >= 2 ? starts[starts.size() - 2]
                                          : starts[0];
    sf::World& w = lastRound_->world();
    for (int i = 0; i < kFollowBurst && w.clock().frameCount < target; ++i)
        if (!lastRound_->frame()) break;
    if (!options_.recordFile.empty()) return;  // all of it is saved at the end
    ReplayRecorder& rec = live_->recorder();
    if (w.clock().frameCount - rec.file().firstFrame() >= kForgetEvery)
        rec.forget(w.clock().frameCount, w.clock().tickCount);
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
    if (lastRound_ && lastRound_->world().clock().frameCount <= from) {
        // The follower is at (or on its way to) the round's start.
        watch_ = std::move(lastRound_);
        watchFollows_ = true;
    } else if (rec.file().firstFrame() == 0) {
        int code = 0;
        watch_ = Match::Replay(rec.file(), platform_(true), error_, code);
        if (!watch_) {
            sf::LogError("cannot replay the last round: " + error_);
            return;
        }
        watchFollows_ = false;
    } else {
        sf::LogError("the last round is no longer kept");
        return;
    }
    watchingFile_ = false;
    watchFrom_ = from;
    watchUntil_ = until;
}

void WindowPlay::endWatch() {
    std::unique_ptr<Match> done = std::move(watch_);
    // The follower of the live match goes back to following it from where it stopped.
    if (watchFollows_ && live_) lastRound_ = std::move(done);
    watchFollows_ = false;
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
        followLive();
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
