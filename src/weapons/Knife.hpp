// The dagger: its power attack is a pair of body dashes along the remembered aim, the whole
// fighter driven at once; the second dash is stronger and is followed by a long wait. Each
// dash restarts the slice object (teleportKnife) that blinks the fighter past the blade.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Knife : public WeaponBase {
  public:
    Ref<RigidBody> corps;
    Ref<GameObject> PlayerParent;
    std::vector<Ref<RigidBody>> rigid;
    bool Dash = false;
    int32_t numberOfUlt = 0;
    Ref<GameObject> Trace;

    static void Describe(TypeBuilder<Knife>& t);

    static constexpr int32_t kDashCooldown = 20;
    static constexpr int32_t kPairCooldown = 200;
    static constexpr float kFirstDash = 35;
    static constexpr float kSecondDash = 60;

  protected:
    void startWeapon() override;
    // The torso keeps its own velocity as a force, every tick.
    void beginTick() override;
    // The previous direction x maniment, without the tick period.
    void steer() override;
    bool aimUpdates() const override { return Cooldown < 150; }
    void whileReady() override {}
    int32_t cooldownLength() const override { return kDashCooldown; }
    void powerAction() override;
    void timeline() override;

  private:
    void setVelocities(Vec2 v);
    void scaleVelocities(float f);
};

}  // namespace game
