// The menu's fixed tables: body colours by index and weapon labels by weapon number.
#pragma once

#include "engine/core/Math.hpp"

namespace game {

// Colour of a body colour index 0..14; white for any other index.
sf::Color BodyColor(int index);

struct WeaponLabel {
    const char* text;
    float fontSize;
};
// Label and font size under a weapon picture; " " in size 29 outside 0..32.
WeaponLabel WeaponLabelOf(int weapon);

}  // namespace game
