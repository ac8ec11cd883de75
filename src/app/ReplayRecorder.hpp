// Records a running match into a ReplayFile: the configuration and stored settings at the
// start, then every frame's screen size and touches and every tick's sticks and touches, as
// the game saw them. It also notes the frames at which rounds start.
#pragma once

#include <vector>

#include "app/ReplayFile.hpp"
#include "engine/Engine.hpp"

namespace app {

class ReplayRecorder {
  public:
    // Before the first scene load of a fresh engine.
    void begin(const MatchConfig& config, sf::Engine& engine);
    void beforeFrame(sf::Engine& engine);
    void afterFrame(sf::Engine& engine);
    // At the end of each physics tick.
    void tickEnd(sf::Engine& engine);

    const ReplayFile& file() const { return file_; }
    // Lets go of the input before frame `frame` and tick `tick` (the file then starts there).
    void forget(int64_t frame, int64_t tick);
    // Frame numbers at which a load of the match scene took effect (the first frame of each
    // round).
    const std::vector<int64_t>& roundStarts() const { return roundStarts_; }

  private:
    ReplayFile file_;
    std::vector<int64_t> roundStarts_;
    int64_t seenLoads_ = 0;
};

}  // namespace app
