// The pickaxe: its power attack places one of three gadgets drawn at random, shown by its
// sign: a thrown explosive, a rock, or a piston that punches out. The next gadget is drawn
// when the cooldown is exactly over.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Pioche : public WeaponBase {
  public:
    Ref<GameObject> Tnt, Rock, Piston;
    Ref<GameObject> PistonMovible;
    Ref<GameObject> Logo, TntLogo, RockLogo, PistonLogo;

    static void Describe(TypeBuilder<Pioche>& t);

    enum Gadget { kExplosive = 0, kRock = 1, kPiston = 2 };
    static constexpr int32_t kCooldown = 170;

  protected:
    void startWeapon() override;
    void whileReady() override;
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    const char* abilityName() const override;

  private:
    void showSign();
    void placeAhead(GameObject& o, float turn);
};

}  // namespace game
