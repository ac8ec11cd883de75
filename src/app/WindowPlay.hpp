// What the window shows: the live match, the attract mode (the computer plays both sides
// until someone presses anything), or a replay being watched (a --replay file, or the last
// round again after R), and how one leads to the other. The live match's input is kept
// from the start of the last round only, so a long session does not grow. No SDL here: the
// live match hears its keys and touches through its input; the window reports presses
// during a replay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Match.hpp"
#include "app/Options.hpp"

namespace app {

class WindowPlay {
  public:
    // Makes the platform of a new match (a replay gets a silent one).
    using PlatformFactory = std::function<Match::Platform(bool replay)>;
    // Seeds for matches the command line did not fix.
    using SeedSource = std::function<uint64_t()>;

    WindowPlay(const Options& o, PlatformFactory platform, SeedSource seed);
    // The first match. False with a message and an exit code when it cannot start.
    bool begin(std::string& error, int& exitCode);

    // One logic frame of what is shown (a fast catch-up burst while a replay gets ready).
    // In the live match the Replay key (R) starts the last round's replay, and in the
    // attract mode any key or touch starts a duel.
    void frame();
    // A key, a touch or a button went down while a replay runs: it ends.
    void stopWatching();

    // Something is on screen (false once a match could not start).
    bool running() const { return live_ || watch_; }
    // The match on screen, and the one the devices drive (null while a replay runs).
    Match& shown();
    Match* live() { return watch_ ? nullptr : live_.get(); }
    // The live match even while a replay runs (it waits, and still hears keys let go).
    Match* liveMatch() { return live_.get(); }
    // Changes whenever a new live match starts (its devices must be bound again).
    int liveGeneration() const { return generation_; }
    bool watching() const { return watch_ != nullptr; }
    bool attract() const { return attract_ && !watch_; }
    std::string title() const;
    // Writes the --record file of the match on screen.
    bool finish(std::string& error);
    const std::string& lastError() const { return error_; }

    // The copy of the live match that waits at the start of the last round (null when
    // there is none), and the live recording's frames still kept.
    const Match* lastRound() const { return lastRound_.get(); }
    size_t keptFrames() const;

  private:
    bool startLive(MatchConfig config, bool logFailure = true);
    void followLive();
    void leaveAttract();
    void watchLastRound();
    void endWatch();

    Options options_;
    PlatformFactory platform_;
    SeedSource seed_;
    // The live match records its input for R; a second match plays that recording back,
    // a round behind, so that the last round can be shown at once. The recording before
    // the follower lets go (all is kept when it is to be saved, --record).
    std::unique_ptr<Match> live_;
    std::unique_ptr<Match> lastRound_;
    std::unique_ptr<Match> watch_;
    bool watchFollows_ = false;  // the watched replay is the follower, which goes on after
    bool followerFailed_ = false;
    bool attract_ = false;
    bool watchingFile_ = false;  // the replay is the --replay file: a live match follows
    int64_t watchFrom_ = 0;      // frames caught up on before the replay shows
    int64_t watchUntil_ = 0;     // frame at which it ends
    std::string error_;
    int startCode_ = 0;
    int generation_ = 0;
};

}  // namespace app
