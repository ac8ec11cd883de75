// The whip: a jointed lash from a handle in the hand. The stick drives the tip towards a point
// in front of the hand (40 times the stick vector away), with a pull that grows with the cube
// of the distance, so the lash reaches where the stick points and falls back when it is let
// go. Its power attack is a crack: released, the tip snaps out along the last aim and, for the
// few ticks the crack lasts, what it touches of the other fighter is paralysed and hit hard.
// On the line weapon base: the stick vector is kept as read (not normalised) for the target,
// the pull as the timeline, a cooldown of `crackCooldown` for the crack.
#pragma once

#include "weapons/LineWeapon.hpp"

namespace game {

class CollisionWeapon;

class fouet : public LineWeapon {
  public:
    int32_t nbFilCoin = 4;
    Ref<GameObject> PositionCible;  // where the tip is pulled
    Vec2 YoyoMoove;                 // this tick's stick vector, as read
    // The crack.
    float crackImpulse = 4;       // impulse on the tip along the aim
    int32_t crackTicks = 12;      // ticks the crack strikes
    int32_t crackCooldown = 120;  // ticks before the next crack
    float crackDamage = 0.3f;     // the tip's DAMAGE during the crack (with health bars)
    Ref<Collider> CrackZone;      // the tip's paralysing reach, on during the crack
    Ref<GameObject> CrackFlash;   // the snap's look
    int32_t crack = 0;            // ticks of the crack left

    static void Describe(TypeBuilder<fouet>& t);

  protected:
    void startWeapon() override;
    void rememberAim(Vec2 raw) override;
    int32_t cooldownLength() const override { return crackCooldown; }
    void powerAction() override;
    void timeline() override;

  private:
    void endCrack();
    CollisionWeapon* tipHits() const;
    float heldDamage_ = 0;
};

}  // namespace game
