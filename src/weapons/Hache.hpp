// The axe: its power attack makes the fighter leap (20 ticks, steerable sideways) and slam
// down (39 ticks), the axe on its special layer and the torso's rotation frozen; the first
// ground contact of the attack raises one ground burst.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Hache : public WeaponBase {
  public:
    Ref<RigidBody> Bras;
    Ref<RigidBody> Corps;
    Ref<GameObject> Montagne;
    bool Impact = false;
    // Where the burst rises: a point in the axe's frame (the head), and upright, since the
    // axe seldom lands straight down.
    Vec2 burstPoint;
    bool burstUpright = false;

    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<Hache>& t);

    static constexpr int32_t kCooldown = 270;

  protected:
    void startWeapon() override {
        tintMarker(sideColor(0.3f));
        detachOb();  // the burst stays where it rose
    }
    RigidBody* steeringBody() override { return Bras.get(); }
    Color readyTint() const override { return sideColor(0.3f); }
    ClipRef powerClip() const override { return {}; }  // the sound comes with the burst
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    void timeline() override;
};

}  // namespace game
