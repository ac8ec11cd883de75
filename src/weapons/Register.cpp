/*
 * Enters the weapon behaviours and their helper parts, such as the mount and the rope's look, into
 * a type registry under string names. LineWeapon is left out, being a shared base for other
 * weapons.
 */
#include "weapons/Register.hpp"

#include "weapons/Boomerang.hpp"
#include "weapons/DoubleAxe.hpp"
#include "weapons/Faux.hpp"
#include "weapons/Follow.hpp"
#include "weapons/Fouet.hpp"
#include "weapons/Grappin.hpp"
#include "weapons/Hache.hpp"
#include "weapons/Hammer.hpp"
#include "weapons/JoystickFollow.hpp"
#include "weapons/Katana.hpp"
#include "weapons/Knife.hpp"
#include "weapons/Lance.hpp"
#include "weapons/Lancier.hpp"
#include "weapons/Lightsab.hpp"
#include "weapons/MacheElec.hpp"
#include "weapons/Pioche.hpp"
#include "weapons/PistonPunch.hpp"
#include "weapons/RopeLine.hpp"
#include "weapons/SCi.hpp"
#include "weapons/Shuriken.hpp"
#include "weapons/Sword.hpp"
#include "weapons/TeleportKnife.hpp"
#include "weapons/WeaponMount.hpp"
#include "weapons/Yoyo.hpp"

namespace game {

// Each string repeats the class name exactly, including those that begin in lower case, such as
// katana, lightsab and fouet. A lookup by name depends on that spelling, so renaming a class
// should not change its string unnoticed. A new type needs its include above and a line here.
void RegisterWeaponTypes(TypeRegistry& r) {
    r.add<Sword>("Sword");
    r.add<Hammer>("Hammer");
    r.add<Knife>("Knife");
    r.add<teleportKnife>("teleportKnife");
    r.add<katana>("katana");
    r.add<JoystickFollow>("JoystickFollow");
    r.add<Faux>("Faux");
    r.add<Follow>("Follow");
    r.add<SCi>("SCi");
    r.add<Hache>("Hache");
    r.add<Lance>("Lance");
    r.add<Lancier>("Lancier");
    r.add<lightsab>("lightsab");
    r.add<Pioche>("Pioche");
    r.add<PistonPunch>("PistonPunch");
    r.add<WeaponMount>("WeaponMount");
    r.add<Boomerang>("Boomerang");
    r.add<RopeLine>("RopeLine");
    r.add<Yoyo>("Yoyo");
    r.add<DoubleAxe>("DoubleAxe");
    r.add<macheElec>("macheElec");
    r.add<Shuriken>("Shuriken");
    r.add<grappin>("grappin");
    r.add<fouet>("fouet");
}

}  // namespace game
