// The hammer, a sibling of the sword: a gauge (empty at 0, full at -3.4) pays for its power
// attack, which whirls the head towards the aim, throws the fighter along it and, for 60
// ticks, lengthens the handle's reach and knocks away the fighters' bodies it meets.
#pragma once

#include "weapons/GaugeWeapon.hpp"

namespace game {

class Hammer : public GaugeWeapon {
  public:
    Color Base;
    int32_t effectDur = 0;
    Ref<RigidBody> corps;
    Ref<RigidBody> manche;  // the handle, with a box collider

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<Hammer>& t);

    static constexpr int32_t kHeavy = 60;

  protected:
    float refillStep() const override { return 0.35f; }
    void startWeapon() override;
    void whileReady() override {}
    void beforeFiring() override;
    void powerAction() override;

  private:
    void setGaugeColors(Color c);
    void setHandleLength(float x);
};

}  // namespace game
