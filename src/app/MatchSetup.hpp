// Puts the command line's match choices into the game state, as the menu would, and the
// rules that come with a mode.
#pragma once

#include <string>

#include "app/MatchConfig.hpp"
#include "engine/core/World.hpp"
#include "state/GameManager.hpp"

namespace app {

void ApplyMatchOptions(const MatchConfig& c, game::GameManager& gm);
// Demo: after every load of the match scene (every round) both fighters are played by the
// computer. Other modes need nothing after a load.
void InstallMode(sf::World& w, const MatchConfig& c);
// With the match scene loaded: false, with a message, when a chosen weapon has no objects in
// it (weapons that are not built yet).
bool CheckWeapons(sf::World& w, const MatchConfig& c, std::string& error);
// The active scene holds a menu, not just the game state.
bool SceneHasMenu(const sf::World& w);

}  // namespace app
