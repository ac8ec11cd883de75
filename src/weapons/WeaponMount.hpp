// The side's parameters that every weapon template is instanced with, on a fighter's root.
// Weapon assignment instances the chosen weapon's template below the fighter with these
// parameters (a template uses those it declares):
//   name, name2   the weapon's object names on this side (from its catalogue row)
//   layer         the side's weapon layer (9 blue, 12 red)
//   red, blue     which side it is
//   controller    the name of the fighter's movement controller object
//   sparks        the name of the fighter's hit-spark effect object
//   accent, accentDark   the side's weapon colours
//   turn          the quarter turn that points a weapon at the opponent (90 blue, -90 red)
//   mirror        1 blue, -1 red: an x scale that mirrors a lopsided weapon for the red side
//   side          "blue" or "red", for art drawn in each side's colours
//   bodyLayer     the fighter's body layer; enemyLayer, enemyWeapon: the other side's body and
//                 weapon layers (for damage zones, fields and the parts that must know them)
//   torso, hips   the names of the fighter's two torso parts
//   opponentHead  a reference to the other fighter's head (what homing effects fly at)
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/World.hpp"

namespace game {

using namespace sf;

class WeaponMount : public Behaviour {
  public:
    int32_t layer = 9;
    bool red = false;
    std::string controller = "bout1";
    std::string sparks = "Etincelles";
    Color accent = Color::White(), accentDark = Color::White();
    float turn = 90;
    int32_t bodyLayer = 8;
    std::string torso = "Corps", hips = "Corps 2";
    std::string opponentHead = "@Tete (3)";

    TemplateArgs args(const std::vector<std::string>& names) const;
    static void Describe(TypeBuilder<WeaponMount>& t);
};

}  // namespace game
