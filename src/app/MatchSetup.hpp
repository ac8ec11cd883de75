// Puts the command line's match choices into the game state, as the menu would.
#pragma once

#include "app/Options.hpp"
#include "state/GameManager.hpp"

namespace app {

void ApplyMatchOptions(const Options& o, game::GameManager& gm);

}  // namespace app
