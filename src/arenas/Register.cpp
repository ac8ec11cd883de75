/*
 * Enters the arena behaviours in a type registry, each under a string spelled exactly like its
 * class, lower-case initials included. The template call needs the complete class, which is why
 * the headers are included rather than the classes forward declared.
 */
#include "arenas/Register.hpp"

#include "arenas/ArenaPreview.hpp"
#include "arenas/Chutebloc.hpp"
#include "arenas/CopieSprite.hpp"
#include "arenas/Createrrain.hpp"
#include "arenas/Drift.hpp"
#include "arenas/FramePers.hpp"
#include "arenas/GareManager.hpp"
#include "arenas/Makeview.hpp"
#include "arenas/Markers.hpp"
#include "arenas/MovibleObject.hpp"
#include "arenas/Parralax.hpp"
#include "arenas/ParralaxTree.hpp"
#include "arenas/Plate.hpp"
#include "arenas/Regroup.hpp"
#include "arenas/RotationCycle.hpp"
#include "arenas/Suiveur.hpp"
#include "arenas/SurvivalSpawner.hpp"
#include "arenas/SurvivorMapGeneration.hpp"
#include "arenas/TextureChange.hpp"
#include "arenas/WaveModulation.hpp"

namespace game {

// The names are separate literals: renaming a class does not change the name it is registered
// under. A behaviour added to this list needs both its include and its own line.
void RegisterArenaTypes(sf::TypeRegistry& r) {
    r.add<Drift>("Drift");
    r.add<SurvivorMapGeneration>("SurvivorMapGeneration");
    r.add<Parralax>("Parralax");
    r.add<ParalaxTwo>("ParalaxTwo");
    r.add<ParralaxTree>("ParralaxTree");
    r.add<rotationCycle>("rotationCycle");
    r.add<plate>("plate");
    r.add<MovibleObject>("MovibleObject");
    r.add<GareManager>("GareManager");
    r.add<chutebloc>("chutebloc");
    r.add<Regroup>("Regroup");
    r.add<CopieSprite>("CopieSprite");
    r.add<textureChange>("textureChange");
    r.add<waveModulation>("waveModulation");
    r.add<makeview>("makeview");
    r.add<suiveur>("suiveur");
    r.add<framePers>("framePers");
    // These two have no fields or ticks; their type is all they offer.
    r.add<screenFit>("screenFit");
    r.add<meteore>("meteore");
    r.add<Createrrain>("Createrrain");
    r.add<ArenaPreview>("ArenaPreview");
    r.add<SurvivalSpawner>("SurvivalSpawner");
}

}  // namespace game
