// The laser sword. The main sabre toggles, on every release, between a single blade (the
// second sabre in the other hand) and one double blade that spins freely in the hand and
// hits harder; now and then it charges a force power (lightning or a force punch) that the
// next toggle throws along the remembered aim. The second sabre only plays its sound.
//
// The hit values the toggle writes keep the single : double ratios of the design; they are
// multiplied by damageScale (damageScaleBars with health bars on) and pushScale so that they
// sit with this game's life and push scales.
#pragma once

#include "combat/CollisionWeapon.hpp"
#include "weapons/WeaponBase.hpp"

namespace game {

class lightsab : public WeaponBase {
  public:
    bool MainSabre = false;
    bool DoubleActive = false;
    Ref<GameObject> AutreSabre;
    Ref<GameObject> doubleSabreApp;
    Ref<CollisionWeapon> saberStat;
    Ref<HingeJoint> mainHing;
    Ref<GameObject> forceEclair, forceEclairPower;
    Ref<GameObject> forcePunch, forcePunchPower;
    int32_t power = 0;  // 0 lightning, 1 force punch
    bool powerAcitavtion = false;
    ClipRef PowerAbilityElectric, PowerAbilityForcePunch;
    float damageScale = 1, damageScaleBars = 1, pushScale = 1;

    void PowerRandom();
    static void Describe(TypeBuilder<lightsab>& t);

    static constexpr int32_t kCooldown = 10;

  protected:
    void startWeapon() override;
    // While double, an impulse along the previous direction at the sabre, before anything.
    void beginTick() override;
    void beforeFiring() override;
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    void whileReady() override {}
    const char* abilityName() const override;
    // The second sabre's release is only its sound.
    void reportPower() const override {
        if (MainSabre) WeaponBase::reportPower();
    }

  private:
    void setStats(float damage, float member, float smallMember, float weapon);
    void throwForcePower();
    float scale() const;
};

}  // namespace game
