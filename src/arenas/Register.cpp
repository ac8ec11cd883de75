#include "arenas/Register.hpp"

#include "arenas/Drift.hpp"
#include "arenas/SurvivorMapGeneration.hpp"

namespace game {

void RegisterArenaTypes(TypeRegistry& r) {
    r.add<Drift>("Drift");
    r.add<SurvivorMapGeneration>("SurvivorMapGeneration");
}

}  // namespace game
