#include "combat/Register.hpp"

#include "combat/Barre.hpp"
#include "combat/ColisionAera.hpp"
#include "combat/CollisionWeapon.hpp"
#include "combat/KnockBackWeapon.hpp"
#include "combat/TraverseCol.hpp"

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
