// A fighter panel's weapon pictures, made at load from the weapon catalogue: one picture per
// row (template menu_weapon_picture), marked with the side's marker and its weapon number,
// with a lock on a weapon that is not built yet.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class WeaponShelf : public Behaviour {
  public:
    bool red = false;      // the red fighter's panel (ArmeRouge markers, pictures mirrored)
    Ref<GameObject> into;  // the pictures' parent
    TemplateRef picture;

    void OnLoad() override;
    static void Describe(TypeBuilder<WeaponShelf>& t);
};

}  // namespace game
