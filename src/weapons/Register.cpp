#include "weapons/Register.hpp"

#include "weapons/Sword.hpp"
#include "weapons/WeaponMount.hpp"

namespace game {

void RegisterWeaponTypes(TypeRegistry& r) {
    r.add<Sword>("Sword");
    r.add<WeaponMount>("WeaponMount");
}

}  // namespace game
