// Puts the command line's match choices into the game, as the menu would, and the rules that
// come with a mode; everything goes through the game's interface.
#pragma once

#include <string>

#include "app/MatchConfig.hpp"
#include "engine/core/World.hpp"
#include "match/GameInterface.hpp"

namespace app {

game::MatchChoice ChoiceFromConfig(const MatchConfig& c);
// Into the game state of `w`; false when it has none.
bool ApplyMatchOptions(const MatchConfig& c, sf::World& w);
// Demo: after every load of the match scene (every round) both fighters are played by the
// computer. Other modes need nothing after a load.
void InstallMode(sf::World& w, const MatchConfig& c);
// With the match scene loaded: false, with a message, when the chosen arena or a chosen
// weapon is not in the catalogue or not built yet.
bool CheckWeapons(sf::World& w, const MatchConfig& c, std::string& error);

}  // namespace app
