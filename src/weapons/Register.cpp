#include "weapons/Register.hpp"

#include "weapons/Sword.hpp"

namespace game {

void RegisterWeaponTypes(TypeRegistry& r) {
    r.add<Sword>("Sword");
}

}  // namespace game
