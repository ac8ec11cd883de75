// Notices round ends in a running match (the victory counters move) and describes them.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"

namespace app {

class RoundWatch {
  public:
    // Call after every physics tick; true when a round ended in that tick.
    bool tick(sf::World& world);
    // The round that just ended, as a JSON line.
    const nlohmann::ordered_json& last() const { return last_; }
    int rounds() const { return rounds_; }
    int blueWins() const { return blue_; }
    int redWins() const { return red_; }
    // The round was ended by a lethal zone of the arena, not by a weapon.
    static bool EndedByZone(sf::World& world);

  private:
    void roundStarted(sf::World& world);
    int rounds_ = 0;
    int blue_ = 0, red_ = 0;
    int64_t startTick_ = 0;
    int64_t seenLoads_ = -1;
    int arena_ = 0;
    std::array<int, 2> weapons_{0, 0};
    nlohmann::ordered_json last_;
};

}  // namespace app
