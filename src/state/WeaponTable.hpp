// The weapon table: weapon numbers 1..32 (0 is "Random"), the menu's names, the objects each
// fighter carries for it and the behaviour on them.
#pragma once

#include <array>

namespace game {

// One row of the table. The menu name, object names and behaviour name are independent strings and
// can mislead: the Boomerang's objects are Boot1 and Boot11, while the Boot's are Chaussure1 and
// Chaussure11 with the behaviour "Boot".
struct WeaponInfo {
    // Equals the row's index in the table, so a weapon number can be used directly as the index.
    int number;
    const char* name;
    const char* blue[2];  // first fighter's objects (second may be null)
    const char* red[2];
    // Null for row 0, as are its object names, so a random choice must be turned into a real
    // number before these are used.
    const char* behaviour;
};

// Counts the real weapons only; the array has one more row for "Random". A row added without
// raising this does not compile, while raising it without a row leaves a zeroed entry at the end.
inline constexpr int kWeaponCount = 32;

inline const std::array<WeaponInfo, kWeaponCount + 1>& WeaponTable() {
    // Built on the first call and shared by every file that includes this header, since a static
    // local of an inline function is a single object.
    static const std::array<WeaponInfo, kWeaponCount + 1> table = {{
        {0, "Random", {nullptr, nullptr}, {nullptr, nullptr}, nullptr},
        {1, "Sword", {"Sword1", nullptr}, {"Sword2", nullptr}, "Sword"},
        {2, "Hammer", {"Marteau1", "Marteau11"}, {"Marteau2", "Marteau22"}, "Hammer"},
        {3, "Grapple", {"Grappin1", "Grappin11"}, {"Grappin2", "Grappin22"}, "grappin"},
        {4, "Gun", {"Shoot1", nullptr}, {"Shoot2", nullptr}, "Gun"},
        {5, "Scepter", {"Baguette1", "Baguette11"}, {"Baguette2", "Baguette22"}, "Baguette"},
        {6, "Flail", {"Yoyo1", nullptr}, {"Yoyo2", nullptr}, "Yoyo"},
        {7, "Bow", {"Arc1", nullptr}, {"Arc2", nullptr}, "Arc"},
        {8, "Boomerang", {"Boot1", "Boot11"}, {"Boot2", "Boot22"}, "Boomerang"},
        {9, "Boxing Gloves", {"Punch1", "Punch11"}, {"Punch2", "Punch22"}, "Gauntlet"},
        {10, "Ice cream", {"IceCream1", nullptr}, {"IceCream2", nullptr}, "IceCream"},
        {11, "Boot", {"Chaussure1", "Chaussure11"}, {"Chaussure2", "Chaussure22"}, "Boot"},
        {12, "Dagger", {"Knife1", nullptr}, {"Knife2", nullptr}, "Knife"},
        {13, "Guitar", {"Guitare1", nullptr}, {"Guitare2", nullptr}, "Guitarre"},
        {14, "Katana", {"Katana1", nullptr}, {"Katana2", nullptr}, "katana"},
        {15, "Bomb", {"Bomb1", nullptr}, {"Bomb2", nullptr}, "bomb"},
        {16, "Portal Gun", {"PortalGun1", nullptr}, {"PortalGun2", nullptr}, "PortalGun"},
        {17, "scythe", {"Faux1", nullptr}, {"Faux2", nullptr}, "Faux"},
        {18, "Circular Saw", {"Scie1", "Scie11"}, {"Scie2", "Scie22"}, "SCi"},
        {19, "Axe", {"Hache1", nullptr}, {"Hache2", nullptr}, "Hache"},
        {20, "Lance", {"Lance1", nullptr}, {"Lance2", nullptr}, "Lance"},
        {21, "Sniper", {"Sniper1", nullptr}, {"Sniper2", nullptr}, "Sniper"},
        {22, "Shield", {"Bouclier1", nullptr}, {"Bouclier2", nullptr}, "Bouclier"},
        {23, "Gauntlet", {"Gauntlet1", nullptr}, {"Gauntlet2", nullptr}, "InfinityGauntlet"},
        {24, "Spear", {"Spear1", "Spear11"}, {"Spear2", "Spear22"}, "Lancier"},
        {25,
         "Laser Sword",
         {"Lightsaber1", "Lightsaber11"},
         {"Lightsaber2", "Lightsaber22"},
         "lightsab"},
        {26, "Bazooka", {"Bazouka1", nullptr}, {"Bazouka2", nullptr}, "Bazouka"},
        {27, "Pickaxe", {"Pioche1", "Pioche11"}, {"Pioche2", "Pioche22"}, "Pioche"},
        {28, "Shuriken", {"Shuriken1", nullptr}, {"Shuriken2", nullptr}, "Shuriken"},
        {29, "Iron Hand", {"IronHand1", nullptr}, {"IronHand2", nullptr}, "IronHand"},
        {30, "PaintBrush", {"Pinceau1", "Pinceau11"}, {"Pinceau2", "Pinceau22"}, "Pinceau"},
        {31,
         "Battle axe",
         {"electricAxe1", "electricAxe11"},
         {"electricAxe2", "electricAxe22"},
         "DoubleAxe"},
        {32, "Arm Cannon", {"Cannon1", nullptr}, {"Cannon2", nullptr}, "ArmCannon"},
    }};
    // The reference stays valid until the program ends, so callers may keep pointers to rows.
    return table;
}

}  // namespace game
