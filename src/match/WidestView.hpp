// What the match camera can see at its widest: its view when the two fighters stand at the
// two walls (the view grows with their distance), on the widest screens the game lays out for.
// Arena art, the sky and the ground fill are made to cover it.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

namespace game {

using sf::Vec2;
using sf::World;

struct ViewRect {
    Vec2 min, max;
};

// Width over height of the widest screen laid out for (21:9 and everything narrower).
constexpr float kWidestAspect = 2.4f;

// The widest view of the loaded match scene: centred between the walls ("Limite gauche",
// "Limite droite") at the match camera's starting height, sized by the two-player duel's rule
// for fighters whose heads touch the walls. Without walls the fighters are taken 80 apart.
ViewRect WidestView(const World& w, float aspect = kWidestAspect);

}  // namespace game
