// The control scheme every weapon follows: it reads its fighter's stick, pushes its body in
// the stick's direction, remembers the last aim, and fires its power attack when the stick,
// pushed off centre, is let go. A weapon states only its variation points and its power
// action; the skeleton below runs them in a fixed order each physics tick.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameManager.hpp"

namespace game {

class WeaponBase : public Behaviour {
  public:
    bool PlayerOneOrTwo = false;
    Ref<GameManager> SkinChoose, gManag;
    Ref<GameObject> Manager;
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;
    Ref<LeftJoystick> leftJoystick;
    Ref<RightJoystick> rightJoystick;
    Ref<PlayerDirection> DirPlayer;
    bool JoystickOnZero = false;
    Vec2 direction;
    Vec2 Power;  // remembered aim
    float maniment = 0;
    float speed = 0;
    Ref<RigidBody> rb;
    int32_t Cooldown = 0;
    int32_t timeFirsAtt = 0;
    bool PowerhitReady = false;
    bool directionChosen = false;
    bool isBlue = false;
    Ref<Sprite> marker;  // readiness marker
    int32_t StatePower = 0;
    Ref<RadialField> KnockBack;
    Ref<CircleCollider> KnockBackTaille;
    std::vector<Ref<GameObject>> ob;
    std::vector<Ref<Behaviour>> PiedScriptDesactive, CorpsScriptDesactive, JambeScriptDesactive;

    void OnStart() override;
    void PhysicsTick() override;
    // Body hand-off: 1 gives the fighter's feet, balance and legs back, 0 takes them away.
    void setAttack(int state);

    // Names of the fields whose name differs between weapon classes.
    struct Names {
        const char* aim = "Power";          // null: the class keeps its own aim field
        const char* marker = "symboleUlt";  // null: no readiness marker
        const char* blue = "isBlue";
        const char* direction = "direction";
    };
    template <class W>
    static void DescribeCommon(TypeBuilder<W>& t, const Names& n);

  protected:
    // --- variation points ---
    virtual void startWeapon() {}
    virtual RigidBody* steeringBody() { return rb.get(); }
    // Step 2 of the skeleton: the steering force of the previous tick's direction.
    virtual void steer();
    virtual bool aimUpdates() const { return true; }
    virtual bool gateOpen() const { return Cooldown <= 0; }
    virtual int cooldownLength() const { return 100; }
    virtual float powerVolume() const { return 1; }
    virtual void powerAction() {}
    virtual Color readyTint() const { return sideColor(1); }
    virtual Color usedTint() const { return Color::White(); }
    virtual void timeline() {}
    virtual void drawNextAbility() {}

    // --- shared steps ---
    void takeCommonReferences();
    void readStick();
    void armAndRelease();
    void fire();
    Color sideColor(float g) const { return isBlue ? Color(0, g, 1, 1) : Color(1, g, 0, 1); }
    void tintMarker(const Color& c) {
        if (Sprite* s = marker.get()) s->color = c;
    }
    void detachOb();
    void setKnockBack(float force, float radius);
    void play(ClipRef clip, float volume);
};

template <class W>
void WeaponBase::DescribeCommon(TypeBuilder<W>& t, const Names& n) {
    t.field("PlayerOneOrTwo", &WeaponBase::PlayerOneOrTwo,
            "false: the blue fighter's weapon, true: red")
        .field("source", &WeaponBase::source)
        .field("PowerAbility", &WeaponBase::PowerAbility, "sound of the power attack")
        .field("leftJoystick", &WeaponBase::leftJoystick)
        .field("rightJoystick", &WeaponBase::rightJoystick)
        .field("maniment", &WeaponBase::maniment, "steering force factor")
        .field("speed", &WeaponBase::speed, "force or speed factor of the power action")
        .field("Cooldown", &WeaponBase::Cooldown,
               "ticks before the power attack can be armed again")
        .field(n.blue, &WeaponBase::isBlue, "the weapon is on the blue side")
        .field(n.direction, &WeaponBase::direction)
        .field("KnockBack", &WeaponBase::KnockBack, "push field around the weapon")
        .field("KnockBackTaille", &WeaponBase::KnockBackTaille, "area of the push field")
        .field("ob", &WeaponBase::ob, "objects detached from the weapon at start")
        .field("PiedScriptDesactive", &WeaponBase::PiedScriptDesactive)
        .field("CorpsScriptDesactive", &WeaponBase::CorpsScriptDesactive)
        .field("JambeScriptDesactive", &WeaponBase::JambeScriptDesactive);
    if (n.aim) t.field(n.aim, &WeaponBase::Power, "remembered aim");
    if (n.marker) t.field(n.marker, &WeaponBase::marker, "readiness marker");
}

}  // namespace game
