// Plays a ReplayFile into a match: before each frame its screen size and touch list, at the
// start of each tick its sticks and touch list, in place of the devices'. The file may be a
// live recording that grows (and lets go of old input) while it is played.
#pragma once

#include "app/ReplayFile.hpp"
#include "engine/Engine.hpp"

namespace app {

class ReplayPlayer {
  public:
    explicit ReplayPlayer(const ReplayFile& file) : file_(file) {}
    // False once the recording has no input for this frame.
    bool beforeFrame(sf::Engine& engine);
    void tickStart(sf::Engine& engine);
    // Hands the sticks back to the devices.
    void release(sf::Engine& engine);
    bool finished(sf::Engine& engine) const;
    const ReplayFile& file() const { return file_; }

  private:
    const ReplayFile& file_;
};

}  // namespace app
