#include "weapons/WeaponMount.hpp"

namespace game {

TemplateArgs WeaponMount::args(const std::vector<std::string>& names) const {
    return {{"name", names.empty() ? std::string() : names[0]},
            {"name2", names.size() > 1 ? names[1] : std::string()},
            {"layer", layer},
            {"red", red},
            {"blue", !red},
            {"controller", controller},
            {"sparks", sparks},
            {"accent", accent},
            {"accentDark", accentDark},
            {"turn", turn}};
}

void WeaponMount::Describe(TypeBuilder<WeaponMount>& t) {
    t.field("layer", &WeaponMount::layer, "the side's weapon layer")
        .field("red", &WeaponMount::red, "the red fighter's mount")
        .field("controller", &WeaponMount::controller, "name of the movement controller object")
        .field("sparks", &WeaponMount::sparks, "name of the hit-spark effect object")
        .field("accent", &WeaponMount::accent, "the side's light weapon colour")
        .field("accentDark", &WeaponMount::accentDark, "the side's dark weapon colour")
        .field("turn", &WeaponMount::turn, "degrees that point a weapon at the opponent");
}

}  // namespace game
