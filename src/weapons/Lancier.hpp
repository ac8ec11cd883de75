// The spear, held with both hands: the front arm pushes it along the stick, the back arm
// pulls back. Its power attack, drawn at random, is a thrown ground burst or an electric
// spin of 100 ticks with the stunned arm of DirPlayer2.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Lancier : public WeaponBase {
  public:
    Ref<RigidBody> Bras, AutreBras;
    float ReculLance = 0;
    Ref<Sprite> symboleUlt2;  // the electric spin's marker (symboleUlt: the burst's)
    Ref<GameObject> ElectricIndic, ElectricPatch;
    Ref<GameObject> Montagne;  // the thrown burst, with a rigid body
    int32_t PowerDiff = 0;     // 0 ground burst, 1 electric spin
    bool rot = false;
    Ref<PlayerDirection> DirPlayer2;

    static void Describe(TypeBuilder<Lancier>& t);

    enum Ability { kBurst = 0, kSpin = 1 };
    static constexpr int32_t kCooldown = 200;
    static constexpr int32_t kSpinCooldown = 350;
    static constexpr int32_t kSpinEnds = 250;

  protected:
    void startWeapon() override;
    void steer() override;
    void whileReady() override { showDrawn(); }
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    Color usedTint() const override { return Color::Black(); }
    const char* abilityName() const override {
        return PowerDiff == kSpin ? "electric spin" : "ground burst";
    }
    void timeline() override;

  private:
    void showDrawn();
    void markersBlack();
};

}  // namespace game
