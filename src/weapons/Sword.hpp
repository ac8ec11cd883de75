// The sword: its power attack is a propulsion along the remembered aim that pulls the
// fighter with it, paid for by a gauge drawn along the blade that refills over time.
// On the gauge weapon base (no steering, the aim lock, no arming gate: the full gauge decides
// at the release) it states its refill step, the gauge's colours and the propulsion steps
// before the firing.
#pragma once

#include "weapons/GaugeWeapon.hpp"

namespace game {

class Sword : public GaugeWeapon {
  public:
    std::vector<Color> SwordColor;

    static void Describe(TypeBuilder<Sword>& t);

    static constexpr float kEmpty = -0.96f;

  protected:
    float refillStep() const override { return 0.2512f; }
    void startWeapon() override;
    void beforeFiring() override;
    void powerAction() override;

  private:
    void setGaugeColors(size_t first);
};

}  // namespace game
