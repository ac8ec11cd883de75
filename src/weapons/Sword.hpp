// The sword: its power attack is a propulsion along the remembered aim that pulls the
// fighter with it, paid for by a gauge drawn along the blade that refills over time.
// On the weapon base it states: no steering, an aim lock for the first 70 ticks of a
// propulsion, the aim kept as twice the raw stick, no arming gate (the full gauge decides at
// the release), its own tick count placed after the arming, and the gauge and propulsion
// steps before the firing.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Sword : public WeaponBase {
  public:
    Ref<RigidBody> rbSword;
    Vec2 Powerhit;
    int32_t RecupHit = 0;
    float speed2 = 0;
    float Propulsion = 0;
    bool zeroAtteintGaz = false;
    Ref<GameObject> Gaz;
    Ref<LineStrip> SwordCharge;
    std::vector<Color> SwordColor;
    Ref<GameObject> Jambe1, Jambe2;
    Ref<Jambe> Jambecode1, Jambecode2;

    void recupstate();
    static void Describe(TypeBuilder<Sword>& t);

    static constexpr float kEmpty = -0.96f;
    static constexpr float kFull = -3.4f;

  protected:
    void startWeapon() override;
    void countTicks() override {}
    void beginTick() override;
    void steer() override {}
    void readDirection() override;
    void rememberAim(Vec2 raw) override;
    bool gateOpen() const override { return true; }
    void beforeFiring() override;
    bool releaseFires() override;
    bool releaseWouldFire() const override { return Propulsion <= kFull && timeFirsAtt > 100; }
    int32_t cooldownLength() const override { return kNoCooldown; }
    void powerAction() override;

  private:
    void setGauge(float end);
    void setGaugeColors(size_t first);
};

}  // namespace game
