// The boomerang: thrown along the aim with a spin on release, pulled back to the hand all the
// time by a pull that grows with the cube of the distance, and caught from its 21st tick of
// flight within a squared distance of 25. A hit on a fighter or a weapon lets it pass through
// everything for a while and starts homing kicks back to the hand; a long flight makes the
// pull grow. No cooldown: once caught it can be thrown again at once.
// On the weapon base: no steering, no cooldown, armable only while held, the throw as the
// power action, the flight steps as the timeline.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class CollisionWeapon;

class Boomerang : public WeaponBase {
  public:
    Ref<GameObject> bras;      // the hand it flies back to
    Ref<HingeJoint> BoomGrab;  // enabled: held
    Ref<CollisionWeapon> BoomStat;
    float retrunspeed = 0;  // return force factor
    float SpeedReturnFactor = 1;
    float Distance = 0;  // squared distance to the hand
    int32_t timeToRetakeBoomerang = 0;
    int32_t timeRecoverBoomerang = 0;
    int32_t TimeRepear = 0;
    int32_t InitialLayer = 0;
    Ref<GameObject> AutreBoomerang;
    Ref<GameObject> explosion;  // hit effect
    float Veloce = 0;

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<Boomerang>& t);

    bool held() const;

  protected:
    void startWeapon() override;
    void countTicks() override { timeFirsAtt += 1; }
    void beginTick() override;
    void steer() override {}
    bool gateOpen() const override { return held(); }
    void whileReady() override {}
    int32_t cooldownLength() const override { return kNoCooldown; }
    void powerAction() override;
    void timeline() override;

  private:
    Vec2 toHand() const;
    void setLayers(int l);
    void catchIt();
    void setHit(float choc, float damage);
    void setFlying(bool on);
};

}  // namespace game
