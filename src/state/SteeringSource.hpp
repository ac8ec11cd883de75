// What a fighter's movement controller tells the pieces that only follow it (costumes), so
// that they need not know the fighter's classes.
#pragma once

#include "engine/core/Math.hpp"

namespace game {

class SteeringSource {
  public:
    virtual ~SteeringSource() = default;
    // The fighter's steering direction of the last tick (zero when it is not steered).
    virtual sf::Vec2 steeringDirection() const = 0;
};

}  // namespace game
