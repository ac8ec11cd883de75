// The menu's body colour table (the weapon labels are in the content catalogue).
#pragma once

#include "engine/core/Math.hpp"

namespace game {

// Colour of a body colour index 0..14; white for any other index.
sf::Color BodyColor(int index);

}  // namespace game
