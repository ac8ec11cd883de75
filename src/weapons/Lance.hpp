// The lance: its power attack lunges for 5 ticks and then jabs the shaft out and back through
// the grip for 65 more, the arm and lance held straight. Left ready for 150 ticks it charges:
// the next thrust slides twice as fast, three times as far, and pushes on afterwards.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Lance : public WeaponBase {
  public:
    Ref<HingeJoint> JointManche;
    float NewAnchorSpeed = 0.08f;
    float NewAnchorSpeedReturn = 0.08f;
    bool AvantArriere = false;
    bool avant = false;
    bool AbilityMelee = true;
    Ref<RigidBody> corps1, corps2;
    Ref<GameObject> bras;

    static void Describe(TypeBuilder<Lance>& t);

    static constexpr int32_t kCooldown = 200;
    static constexpr int32_t kChargeAfter = 150;

  protected:
    void startWeapon() override;
    // The previous direction x speed.
    void steer() override;
    bool aimUpdates() const override { return Cooldown < 150; }
    void whileReady() override {}
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    Color usedTint() const override { return Color(0.7f, 0.7f, 0.7f, 1); }
    const char* abilityName() const override { return AbilityMelee ? "jab" : "charged thrust"; }
    void timeline() override;

  private:
    void stopTorso();
    void setAnchorY(float y);
    void freeze(bool on);
};

}  // namespace game
