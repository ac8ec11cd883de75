// Equips both fighters at the start of each round: the chosen or a drawn weapon, instanced
// from its catalogue row's template on the fighter with the side's parameters (its
// WeaponMount), and the chosen costumes; everything marked removable that stays unused is
// destroyed.
#pragma once

#include "state/GameManager.hpp"

namespace game {

class weaponChoose : public Behaviour {
  public:
    Ref<GameManager> SkinChoose;
    // The drawn weapon of each side as weapon number - 1; the count of drawable weapons when
    // that side did not draw (set at start).
    int32_t Choose1 = 0, Choose2 = 0;
    Ref<GameObject> Player1, Player2;  // the fighters' roots, each with a WeaponMount

    void OnStart() override;
    void Destrox() { DestroySelf(); }
    static void Describe(TypeBuilder<weaponChoose>& t);

  private:
    void equip(GameObject* fighter, int number, bool red);
};

}  // namespace game
