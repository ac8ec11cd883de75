// The battle axe: a two-handed axe whose power attack is one of three, drawn at random (never
// the wind twice in a row): a throw (the axe flies along the aim, sends an electric shock wave
// at its first contact, is called back after half a second and caught in the hand), a rage
// swing (a backswing, a forward swing along the aim and a punch blast) or a wind (a gust along
// the aim that rises for most of the cooldown).
// The behaviour sits on the axe head; the handle carries the joint to the hand.
// On the weapon base: the cooldown stands still while the axe is thrown, steering with this
// tick's direction (not during the rage), the aim kept as twice the raw stick, the ability's
// cooldown, sound and action, and the swing, wind and return steps as the timeline.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class CollisionWeapon;

class DoubleAxe : public WeaponBase {
  public:
    Ref<RigidBody> rbSword;  // the head, steered and thrown
    Ref<GameObject> Manche;  // the handle
    Ref<RigidBody> manche;
    Ref<CollisionWeapon> lameChar;
    Ref<HingeJoint> jointArme;  // holds the axe in the hand
    Ref<HingeJoint> jointLame;  // joins head and handle
    Ref<GameObject> bras;       // the hand the thrown axe returns to
    Vec2 Powerhit;
    int32_t PowerChoice = 0;  // 0 throw, 1 rage, 2 wind
    bool Throw = false, Return = false;
    float Distance = 0;
    bool rage = false;
    Ref<GameObject> axePunch;
    bool Wind = false;
    Ref<GameObject> Vent;
    Ref<AreaField> WindParam;
    float windPower = 0;
    Ref<Collider> electricChocWave;
    Ref<GameObject> ElectricWaveEffect;
    ClipRef PowerWind, PowerPunch;

    void ReturnAxe() { Return = true; }
    void ActivateAxe();
    void removeRage() { rage = false; }
    void ContactBegin(const Contact& c) override;
    // The shock wave at the first contact of a thrown axe (the handle's macheElec too).
    void sendShockWave(Vec2 at);
    static void Describe(TypeBuilder<DoubleAxe>& t);

    static constexpr int kThrow = 0, kRage = 1, kWind = 2;

  protected:
    void startWeapon() override;
    void countTicks() override;
    SteerTiming steerTiming() const override { return SteerTiming::AfterRead; }
    RigidBody* steeringBody() override { return rage ? nullptr : rbSword.get(); }
    void rememberAim(Vec2 raw) override;
    void whileReady() override;
    ClipRef powerClip() const override;
    int32_t cooldownLength() const override;
    void powerAction() override;
    void drawNextAbility() override;
    const char* abilityName() const override;
    void timeline() override;

  private:
    void catchAxe();
    void setFlying(bool on);
    static Color AbilityColor(int choice);
    CollisionWeapon* handleHits() const;
    float handleTurn_ = 0;  // the handle's turn against the hand, held
    float headTurn_ = 0;    // the head's turn against the handle
};

}  // namespace game
