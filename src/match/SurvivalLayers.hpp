// Two-player survival puts both humans on the blue layers: an object that is not part of a
// survival opponent moves from the red layers to the blue ones (a field on a red weapon object
// first has its mask turned round, so that it still acts on the other side).
#pragma once

#include "engine/core/GameObject.hpp"

namespace game {

// Moves one object (not its children); objects below a survival opponent stay.
void MoveToPartnersLayers(sf::GameObject& o);

}  // namespace game
