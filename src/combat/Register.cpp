#include "combat/Register.hpp"

#include "combat/Barre.hpp"
#include "combat/CollisionWeapon.hpp"
#include "combat/Zones.hpp"

namespace game {

void RegisterCombatTypes(TypeRegistry& r) {
    r.add<CharHP>("CharHP");
    r.add<CollisionWeapon>("CollisionWeapon");
    r.add<HealthBarDamage>("HealthBarDamage");
    r.add<KnockBackWeapon>("KnockBackWeapon");
    r.add<ColisionAera>("ColisionAera");
    r.add<TraverseCol>("TraverseCol");
    r.add<barre>("barre");
}

}  // namespace game
