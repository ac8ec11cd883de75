// The shuriken: three throwing stars, one per release (the same star object is thrown again
// each time), and on every fourth release a vanishing dash: the fighter turns invisible and
// untouchable and the shuriken, steering twenty times harder, pulls it along for 118 ticks.
// On the weapon base: the markers show at the exact tick the cooldown runs out, the dash ends
// before the firing, and the release is a star or the dash by the count.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Shuriken : public WeaponBase {
  public:
    Ref<GameObject> Montagne;  // the star that is thrown
    int32_t NumberShuriken = 0;
    Ref<GameObject> FireCooldownIndic;
    Ref<GameObject> fire;
    int32_t FireCooldown = 0;
    Ref<GameObject> PlayerParent;
    ClipRef PowerAbilityUltime;

    static void Describe(TypeBuilder<Shuriken>& t);
    bool dashNext() const { return NumberShuriken >= 3; }

  protected:
    void startWeapon() override;
    void whileReady() override;
    void beforeFiring() override;
    ClipRef powerClip() const override { return dashNext() ? PowerAbilityUltime : PowerAbility; }
    int32_t cooldownLength() const override { return dashNext() ? 125 : 46; }
    void powerAction() override;
    Color usedTint() const override { return sideColor(1); }
    const char* abilityName() const override { return dashNext() ? "dash" : "star"; }

  private:
    void showStarSign(bool on);
    void setOwnCollider(bool on);
};

}  // namespace game
