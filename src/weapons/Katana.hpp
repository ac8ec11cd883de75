// The katana: its power attack sends the homing dragon from the blade and makes the katana
// nine times as agile for 148 ticks, its blade aflame.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class katana : public WeaponBase {
  public:
    Ref<GameObject> fire;  // the flaming blade of the agility phase
    int32_t FireCooldown = 0;
    Ref<GameObject> Dragon;

    static void Describe(TypeBuilder<katana>& t);

    static constexpr int32_t kCooldown = 375;
    static constexpr int32_t kAgility = 150;
    static constexpr float kAgilityFactor = 9;

  protected:
    void startWeapon() override { detachOb(); }
    void beforeFiring() override;
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    Color usedTint() const override { return Color(1, 1, 1, 0.3f); }
};

}  // namespace game
