// The hammer, a sibling of the sword: a gauge (empty at 0, full at -3.4) pays for its power
// attack, which whirls the head towards the aim, throws the fighter along it and, for 60
// ticks, lengthens the handle's reach and knocks away the fighters' bodies it meets.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Hammer : public WeaponBase {
  public:
    Ref<RigidBody> rbSword;  // the head
    Vec2 Powerhit;
    int32_t RecupHit = 0;
    float speed2 = 0;
    float Propulsion = 0;
    bool zeroAtteintGaz = false;
    Ref<GameObject> Gaz;
    Ref<LineStrip> SwordCharge;
    Color Base;
    int32_t effectDur = 0;
    Ref<RigidBody> corps;
    Ref<RigidBody> manche;  // the handle, with a box collider
    Ref<GameObject> Jambe1, Jambe2;
    Ref<Jambe> Jambecode1, Jambecode2;

    void recupstate();
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<Hammer>& t);

    static constexpr float kFull = -3.4f;
    static constexpr int32_t kHeavy = 60;

  protected:
    void startWeapon() override;
    void countTicks() override {}
    void beginTick() override;
    void steer() override {}
    void readDirection() override;
    void rememberAim(Vec2 raw) override;
    bool gateOpen() const override { return true; }
    void whileReady() override {}
    void beforeFiring() override;
    bool releaseFires() override;
    bool releaseWouldFire() const override { return Propulsion <= kFull && timeFirsAtt > 100; }
    int32_t cooldownLength() const override { return kNoCooldown; }
    void powerAction() override;

  private:
    void setGauge(float end);
    void setGaugeColors(Color c);
    void setHandleLength(float x);
};

}  // namespace game
