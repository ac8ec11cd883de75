/*
 * Fills the one registry that sf::Types() returns: the engine's own types go in first, then those
 * of each game module, from arenas to audio, each registration function being handed the same
 * registry so that all the types end up together.
 */
#include "app/RegisterGame.hpp"

#include "arenas/Register.hpp"
#include "audio/Register.hpp"
#include "combat/Register.hpp"
#include "effects/Register.hpp"
#include "engine/EngineTypes.hpp"
#include "fighter/Register.hpp"
#include "hazards/Register.hpp"
#include "match/Register.hpp"
#include "menus/Register.hpp"
#include "opponent/Register.hpp"
#include "state/Register.hpp"
#include "weapons/Register.hpp"

namespace app {

void RegisterGameTypes() {
    sf::TypeRegistry& r = sf::Types();
    sf::RegisterEngineTypes(r);
    game::RegisterArenaTypes(r);
    game::RegisterStateTypes(r);
    game::RegisterEffectsTypes(r);
    game::RegisterFighterTypes(r);
    game::RegisterCombatTypes(r);
    game::RegisterHazardTypes(r);
    game::RegisterWeaponTypes(r);
    game::RegisterMatchTypes(r);
    game::RegisterOpponentTypes(r);
    game::RegisterMenuTypes(r);
    game::RegisterAudioTypes(r);
}

}  // namespace app
