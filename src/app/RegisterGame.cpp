#include "app/RegisterGame.hpp"

#include "arenas/Drift.hpp"
#include "combat/Register.hpp"
#include "engine/render/ScreenAnchor.hpp"
#include "effects/Register.hpp"
#include "match/Register.hpp"
#include "weapons/Register.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameManager.hpp"

namespace app {

void RegisterGameTypes() {
    sf::TypeRegistry& r = sf::Types();
    sf::RegisterEngineTypes(r);
    game::RegisterArenaTypes(r);
    game::RegisterStateTypes(r);
    game::RegisterEffectsTypes(r);
    game::RegisterFighterTypes(r);
    game::RegisterCombatTypes(r);
    game::RegisterWeaponTypes(r);
    game::RegisterMatchTypes(r);
}

}  // namespace app
