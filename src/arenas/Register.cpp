#include "arenas/Register.hpp"

#include "arenas/Drift.hpp"

namespace game {

void RegisterArenaTypes(TypeRegistry& r) {
    r.add<Drift>("Drift");
}

}  // namespace game
