/*
 * Fills a fighter panel at load by instantiating the picture template once per catalogue weapon,
 * with the side deciding name, marker and mirroring.
 */
#include "menus/WeaponShelf.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "state/Catalogue.hpp"

namespace game {

void WeaponShelf::OnLoad() {
    if (!picture || !into) return;
    for (const WeaponRow& row : Catalogue::Of(world()).weapons()) {
        const std::string n = std::to_string(row.number);
        // For weapon 3 the red panel gets "Arme Rouge 3", flipped. Weapon 0 stands for a random
        // draw, so it is not locked even when its row is not built.
        world().instantiate(picture.name, into.get(),
                            {{"name", (red ? "Arme Rouge " : "Arme Bleu ") + n},
                             {"marker", red ? "ArmeRouge" : "ArmeBleu"},
                             {"number", row.number},
                             {"art", row.picture},
                             {"flip", red},
                             {"locked", row.number != 0 && !row.built()}});
    }
}

void WeaponShelf::Describe(TypeBuilder<WeaponShelf>& t) {
    t.field("red", &WeaponShelf::red, "the red fighter's panel")
        .field("into", &WeaponShelf::into, "the pictures' parent")
        .field("picture", &WeaponShelf::picture, "template of one weapon picture");
}

}  // namespace game
