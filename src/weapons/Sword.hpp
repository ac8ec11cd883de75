// The sword: its power attack is a propulsion along the remembered aim that pulls the
// fighter with it, paid for by a gauge drawn along the blade that refills over time.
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

    void OnStart() override;
    void PhysicsTick() override;
    void recupstate();
    static void Describe(TypeBuilder<Sword>& t);

    static constexpr float kEmpty = -0.96f;
    static constexpr float kFull = -3.4f;

  private:
    void setGauge(float end);
    void setGaugeColors(size_t first);
};

}  // namespace game
