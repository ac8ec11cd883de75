/*
 * Builds a ReplayFile while the match runs: begin() starts it afresh, each frame is added before
 * it runs and gets its touches afterwards, and each tick is added as it ends.
 */
#include "app/ReplayRecorder.hpp"

#include <algorithm>

namespace app {

void ReplayRecorder::begin(const MatchConfig& config, sf::Engine& engine) {
    file_ = ReplayFile();
    file_.config = config;
    file_.language = engine.app().language();
    file_.settings = SettingsSnapshot::Take(engine.settings());
    roundStarts_.clear();
    // Counts from the loads so far, so only a later one can mark a round start.
    seenLoads_ = engine.world().sceneLoads();
}

void ReplayRecorder::beforeFrame(sf::Engine& engine) {
    sf::World& w = engine.world();
    // Loads happen between frames: the scene this frame runs in is new.
    if (w.sceneLoads() != seenLoads_) {
        seenLoads_ = w.sceneLoads();
        if (w.activeSceneName() == "duel") roundStarts_.push_back(w.clock().frameCount);
    }
    file_.addFrame(engine.input().screenSize());
}

void ReplayRecorder::afterFrame(sf::Engine& engine) {
    file_.setLastFrameTouches(engine.input().frameTouches());
}

void ReplayRecorder::forget(int64_t frame, int64_t tick) {
    file_.forget(frame, tick);
    // With starts at 0, 500 and 900 and a first kept frame of 500, the 0 goes; the last two starts
    // stay.
    while (roundStarts_.size() > 2 && roundStarts_[1] <= file_.firstFrame())
        roundStarts_.erase(roundStarts_.begin());
}

void ReplayRecorder::tickEnd(sf::Engine& engine) {
    TickInput in;
    in.sticks[0] = engine.input().stick(0);
    in.sticks[1] = engine.input().stick(1);
    in.touches = engine.input().tickTouches();
    file_.addTick(in);
}

}  // namespace app
