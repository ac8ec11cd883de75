#pragma once

#include "engine/core/Types.hpp"

namespace game {
// The opponent brain, its avoidance relay and the arenas' danger sensors.
void RegisterOpponentTypes(sf::TypeRegistry& r);
}  // namespace game
