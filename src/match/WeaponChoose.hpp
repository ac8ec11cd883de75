// Equips both fighters at the start of each round: the chosen or a drawn weapon, and the
// chosen costumes; everything marked removable that stays unused is destroyed.
#pragma once

#include <map>
#include <string>

#include "state/GameManager.hpp"

namespace game {

class weaponChoose : public Behaviour {
  public:
    Ref<GameManager> SkinChoose;
    int32_t Choose1 = 32, Choose2 = 32;
    // The weapon objects by their field names ("Sword1", "Marteau11", ...).
    std::map<std::string, Ref<GameObject>> objects;

    void OnStart() override;
    void Destrox() { DestroySelf(); }
    // The scene has every object of that side for weapon `number` (1..32).
    bool built(int number, bool red) const;
    static void Describe(TypeBuilder<weaponChoose>& t);
};

}  // namespace game
