// The flail: a spiked ball on a string. The stick swings the ball; a ball too far from the body
// drags the fighter after it. The power attack is not aimed: the ball stops dead where it is,
// bursts, stays frozen for 50 ticks and then swings again.
// On the weapon base: the counters include the burst's own, the leash acts first, no aim
// memory, the swing, freeze and braking steps as the timeline, a 200-tick cooldown.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Yoyo : public WeaponBase {
  public:
    Ref<GameObject> YOYO;  // carries the ball's trail emitter
    Ref<ParticleEmitter> TrailYOYO;
    Ref<GameObject> Bras;  // the hand; the string ends there
    Ref<LineStrip> filDuYoyo;
    Ref<RigidBody> Corps;  // the fighter's body, pulled by the leash
    float distyoyo = 0;
    int32_t yoyoPower = 0;
    Ref<GameObject> ExplosionYoyo, ExplosionYoyoCollider;
    int32_t stopCounter = 0;

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<Yoyo>& t);

  protected:
    void startWeapon() override;
    void countTicks() override;
    void beginTick() override;
    void steer() override {}
    bool aimUpdates() const override { return false; }
    void whileReady() override;
    int32_t cooldownLength() const override { return 200; }
    void powerAction() override;
    Color usedTint() const override { return Color(0.7f, 0.7f, 0.7f, 1); }
    void timeline() override;

  private:
    void setTrail(const Color& c);
};

}  // namespace game
