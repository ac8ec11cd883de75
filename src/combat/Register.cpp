/*
 * Binds each combat behaviour to the string name it is registered under. The strings repeat the
 * class names exactly, lower case included for barre and skinad, so a renamed class needs its
 * string considered separately.
 */
#include "combat/Register.hpp"

#include "combat/Barre.hpp"
#include "combat/ColisionAera.hpp"
#include "combat/CollisionWeapon.hpp"
#include "combat/KnockBackWeapon.hpp"
#include "combat/Skinad.hpp"
#include "combat/TraverseCol.hpp"
#include "combat/UnitLife.hpp"

namespace game {

void RegisterCombatTypes(TypeRegistry& r) {
    r.add<CharHP>("CharHP");
    r.add<CollisionWeapon>("CollisionWeapon");
    r.add<HealthBarDamage>("HealthBarDamage");
    r.add<KnockBackWeapon>("KnockBackWeapon");
    r.add<ColisionAera>("ColisionAera");
    r.add<TraverseCol>("TraverseCol");
    r.add<barre>("barre");
    r.add<UnitLife>("UnitLife");
    r.add<skinad>("skinad");
}

}  // namespace game
