// Moving arena pieces. A piece with a kinematic body is driven through the physics step, so
// what stands on it is carried and what it strikes is pushed; any other piece is placed.
#pragma once

#include "engine/core/GameObject.hpp"

namespace game {

// Moves the object by `delta` (world units) in this tick.
void MoveBy(sf::GameObject& o, sf::Vec2 delta);
// Turns the object by `deg` about its own position in this tick.
void TurnBy(sf::GameObject& o, float deg);

}  // namespace game
