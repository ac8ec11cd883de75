// Reports hits on fighters to the game's event stream: who struck, whom, where and how hard.
#pragma once

#include "engine/core/GameObject.hpp"
#include "state/GameEvents.hpp"

namespace game {

// The side of the fighter an object belongs to (a body part, a held weapon), found through
// the fighter's movement controller (Opponent for a survival opponent); `fallback` for objects
// outside a fighter (a thrown projectile, an effect, the arena).
EventSide FighterSide(const sf::GameObject& o, EventSide fallback);
// The zone of a body part by its tag; a trunk part ("membre" with a balance controller) is
// the torso.
HitZone ZoneOf(const sf::GameObject& part);
// A hit that took `damage` from the fighter owning `victimPart`. Does nothing when nobody
// listens or nothing was taken.
void ReportHit(const sf::World& w, EventSide attacker, const sf::GameObject& victimPart,
               float damage);

}  // namespace game
