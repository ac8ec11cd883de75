/*
 * Holds what a fighter's side hands to a weapon template: args() turns the described fields and
 * the given object names into named arguments.
 */
#include "weapons/WeaponMount.hpp"

namespace game {

// The first two names become name and name2; a missing one is passed as an empty string, and
// further ones are ignored.
TemplateArgs WeaponMount::args(const std::vector<std::string>& names) const {
    // The values for mirror, enemyLayer and enemyWeapon follow from red alone: a red mount gives
    // -1, 8 and 9, a blue one 1, 11 and 12. They do not read layer or bodyLayer, so those fields
    // must agree with red.
    return {{"name", names.empty() ? std::string() : names[0]},
            {"name2", names.size() > 1 ? names[1] : std::string()},
            {"layer", layer},
            {"red", red},
            {"blue", !red},
            {"controller", controller},
            {"sparks", sparks},
            {"accent", accent},
            {"accentDark", accentDark},
            {"turn", turn},
            {"mirror", red ? -1 : 1},
            {"side", std::string(red ? "red" : "blue")},
            {"bodyLayer", bodyLayer},
            {"enemyLayer", red ? 8 : 11},
            {"enemyWeapon", red ? 9 : 12},
            {"torso", torso},
            {"hips", hips},
            {"opponentHead", opponentHead}};
}

void WeaponMount::Describe(TypeBuilder<WeaponMount>& t) {
    // The derived arguments have no entry here, since args() works them out from red on each call.
    t.field("layer", &WeaponMount::layer, "the side's weapon layer")
        .field("red", &WeaponMount::red, "the red fighter's mount")
        .field("controller", &WeaponMount::controller, "name of the movement controller object")
        .field("sparks", &WeaponMount::sparks, "name of the hit-spark effect object")
        .field("accent", &WeaponMount::accent, "the side's light weapon colour")
        .field("accentDark", &WeaponMount::accentDark, "the side's dark weapon colour")
        .field("turn", &WeaponMount::turn, "degrees that point a weapon at the opponent")
        .field("bodyLayer", &WeaponMount::bodyLayer, "the fighter's body layer")
        .field("torso", &WeaponMount::torso, "name of the upper torso part")
        .field("hips", &WeaponMount::hips, "name of the lower torso part")
        .field("opponentHead", &WeaponMount::opponentHead,
               "reference to the other fighter's head (\"@name\")");
}

}  // namespace game
