#include "weapons/Register.hpp"

#include "weapons/Boomerang.hpp"
#include "weapons/DoubleAxe.hpp"
#include "weapons/MacheElec.hpp"
#include "weapons/RopeLine.hpp"
#include "weapons/Shuriken.hpp"
#include "weapons/Sword.hpp"
#include "weapons/WeaponMount.hpp"
#include "weapons/Yoyo.hpp"

namespace game {

void RegisterWeaponTypes(TypeRegistry& r) {
    r.add<Sword>("Sword");
    r.add<WeaponMount>("WeaponMount");
    r.add<Boomerang>("Boomerang");
    r.add<RopeLine>("RopeLine");
    r.add<Yoyo>("Yoyo");
    r.add<DoubleAxe>("DoubleAxe");
    r.add<macheElec>("macheElec");
    r.add<Shuriken>("Shuriken");
}

}  // namespace game
