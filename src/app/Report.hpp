// What a headless run prints: JSON lines about the fighters and the match.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "state/GameEvents.hpp"

namespace app {

// {"side":"blue","head":[x,y],"torso":[x,y],"torsoAngle":deg,"feet":[[x,y],[x,y]],
//  "hp":h,"colTime":c,"shield":bool}, blue first.
nlohmann::ordered_json FightersJson(sf::World& world);
// {"tick":T,"scene":S,"event":"hit","attacker":"blue","victim":"red","zone":"head",
//  "damage":d}, and the other kinds (see the README's --events).
nlohmann::ordered_json EventJson(const game::GameEvent& e, const std::string& scene);
// Rounds to 4 decimals so that lines stay short and readable.
double Round4(double v);
inline double Round4(float v) {
    return Round4(static_cast<double>(v));
}

}  // namespace app
