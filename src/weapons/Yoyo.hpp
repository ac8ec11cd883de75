// The flail: a spiked ball on a string. The stick swings the ball; a ball too far from the body
// drags the fighter after it. The power attack is not aimed: the ball stops dead where it is,
// bursts, stays frozen for 50 ticks and then swings again.
// On the line weapon base: the leash acts first, no aim memory, the swing and freeze steps as
// the timeline, a 200-tick cooldown.
#pragma once

#include "weapons/LineWeapon.hpp"

namespace game {

class Yoyo : public LineWeapon {
  public:
    Ref<RigidBody> Corps;  // the fighter's body, pulled by the leash
    float distyoyo = 0;
    Ref<GameObject> ExplosionYoyo, ExplosionYoyoCollider;

    static void Describe(TypeBuilder<Yoyo>& t);

  protected:
    void startWeapon() override;
    void beginTick() override;
    bool aimUpdates() const override { return false; }
    int32_t cooldownLength() const override { return 200; }
    void powerAction() override;
    void timeline() override;
};

}  // namespace game
