/*
 * Registers the state behaviours and catalogue entries with the type registry, each under a string
 * equal to its class name.
 */
#include "state/Register.hpp"

#include "state/Catalogue.hpp"
#include "state/GameManager.hpp"
#include "state/Markers.hpp"
#include "state/SkinManager.hpp"
#include "state/SkinOrientation.hpp"

namespace game {

// The class and the string are given separately, so renaming a class does not change its
// registered name.
void RegisterStateTypes(TypeRegistry& r) {
    r.add<GameManager>("GameManager");
    r.add<SkinBleu>("SkinBleu");
    r.add<SkinRouge>("SkinRouge");
    r.add<skin>("skin");
    r.add<ArmeBleu>("ArmeBleu");
    r.add<ArmeRouge>("ArmeRouge");
    r.add<map>("map");
    r.add<Effacable>("Effacable");
    r.add<teleportable>("teleportable");
    r.add<skip>("skip");
    r.add<SkinOrientation>("SkinOrientation");
    r.add<SkinManager>("SkinManager");
    r.add<WeaponEntry>("WeaponEntry");
    r.add<ArenaEntry>("ArenaEntry");
}

}  // namespace game
