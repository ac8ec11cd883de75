// The grapple: a hook on a rope. The stick swings the hook and a release launches it along the
// aim; caught on a wall, the ground, a weapon or a fighter (never on a round-end zone), it
// stops dead and the fighter's hand is hauled towards it, and 40 ticks later (20 on a weapon)
// the hook is drawn back too. It is back in the hand as soon as hand and hook meet, or at once
// when its flight times out or it touches something untagged.
// On the weapon base: steering with this tick's direction in every state, no cooldown (a
// release launches only while the hook is in the hand), the haul, draw-back and time-outs as
// the timeline. The behaviour sits on the launched hook (`GrabShoot`); `GrabStatic` is the
// hook as it shows in the hand.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class grappin : public WeaponBase {
  public:
    Ref<GameObject> bras;  // the hand, with its own body
    Ref<LineStrip> filDuGrappin;
    Ref<GameObject> GrabStatic, GrabShoot;
    float shoot = 0;  // launch impulse factor
    float Distance = 0;
    bool isGrab = true;
    bool Contact = false;
    bool BGrabReturn = false;
    int32_t timeGrab = -2;
    int32_t timeReturnGrab = -2;

    void LanceGrappin();
    void RecuperGrappin();
    void ContactBegin(const sf::Contact& c) override;
    static void Describe(TypeBuilder<grappin>& t);

  protected:
    void startWeapon() override;
    void beginTick() override;
    SteerTiming steerTiming() const override { return SteerTiming::AfterRead; }
    void steer() override;
    void whileReady() override {}
    bool releaseFires() override;
    bool releaseWouldFire() const override { return isGrab; }
    int32_t cooldownLength() const override { return kNoCooldown; }
    void powerAction() override;
    void timeline() override;

  private:
    void setRope(bool shown);
    static void ShowPart(GameObject* o, bool on);
    RigidBody* handBody() const;
};

}  // namespace game
