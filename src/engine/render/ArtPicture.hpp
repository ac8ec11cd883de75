// One piece of art drawn alone into a square picture: the program's icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Art.hpp"

namespace sf {

// Draws `art` centred in a size x size picture on a transparent background, its bounds fitted
// inside a one-pixel border (room for the soft edge). Fills `rgba` with RGBA8 rows, top first,
// straight (not premultiplied) alpha. False, with a message, when it cannot be drawn.
bool DrawArtPicture(const Art& art, int size, std::vector<uint8_t>& rgba, std::string* error);

}  // namespace sf
