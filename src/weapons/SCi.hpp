// The circular saw: its power attack makes the blade five times longer for 85 ticks.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class SCi : public WeaponBase {
  public:
    Ref<RigidBody> Bras;

    static void Describe(TypeBuilder<SCi>& t);

    static constexpr int32_t kCooldown = 220;
    static constexpr int32_t kShortAgain = 135;
    static constexpr float kGrowth = 5;

  protected:
    void startWeapon() override { tintMarker(sideColor(1)); }
    RigidBody* steeringBody() override { return Bras.get(); }
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override { stretch(kGrowth); }
    Color usedTint() const override { return Color::Black(); }
    void timeline() override {
        if (atCooldown(kShortAgain)) stretch(1 / kGrowth);
    }

  private:
    // Every object below the saw that carries no SCi: local scale y times `f`.
    void stretch(float f);
};

}  // namespace game
