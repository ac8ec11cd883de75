// One running match: the engine, its start-up from a match configuration (or from a replay
// file), and the input around each frame: scripted, played back or the devices', recorded.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/MatchConfig.hpp"
#include "app/ReplayFile.hpp"
#include "app/ReplayPlayer.hpp"
#include "app/ReplayRecorder.hpp"
#include "app/ScriptInput.hpp"
#include "engine/Engine.hpp"

namespace app {

class Match {
  public:
    // What the engine runs on.
    struct Platform {
        std::string assetDir;
        std::string dataDir;  // settings folder; a replay keeps its settings in memory
        bool headless = true;
        std::unique_ptr<sf::AudioDevice> audio;  // null: silent
        std::unique_ptr<sf::AppServices> app;    // null (and in replays): headless services
    };

    // Builds the engine and starts the match. On failure returns null with a message and the
    // exit code: 2 for a refused choice, 3 for broken game data.
    static std::unique_ptr<Match> Start(const MatchConfig& config, Platform platform,
                                        std::string& error, int& exitCode);
    // The same for a recorded match, which is then played back.
    static std::unique_ptr<Match> Replay(const ReplayFile& file, Platform platform,
                                         std::string& error, int& exitCode);
    // The same for a recording that is still being made (a live match's): it is played as
    // it grows, and must outlive the match that follows it.
    static std::unique_ptr<Match> Follow(const ReplayFile& recording, Platform platform,
                                         std::string& error, int& exitCode);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    sf::Engine& engine() { return *engine_; }
    sf::World& world() { return engine_->world(); }
    const MatchConfig& config() const { return config_; }

    // One logic frame. False (and nothing runs) once a replay has no input left.
    bool frame();
    bool replaying() const { return player_ != nullptr; }
    // The replay stops here; the devices take over.
    void stopReplay();
    const ReplayFile* replayFile() const { return following_; }

    // Scripted input for headless runs (kept by the caller).
    void setScript(ScriptInput* script) { script_ = script; }
    // The input is recorded only when asked for (--record, or the window's last round).
    ReplayRecorder& recorder() { return recorder_; }
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    // Called at the end of every physics tick, after the recorder.
    std::function<void()> onTickEnd;

  private:
    Match() = default;
    bool boot(Platform& platform, std::string& error, int& exitCode);

    MatchConfig config_;
    std::unique_ptr<sf::Engine> engine_;
    std::unique_ptr<ReplayFile> tape_;       // a replay's own copy of its file
    const ReplayFile* following_ = nullptr;  // the recording played back
    std::unique_ptr<ReplayPlayer> player_;
    ReplayRecorder recorder_;
    bool recording_ = false;
    ScriptInput* script_ = nullptr;
};

}  // namespace app
