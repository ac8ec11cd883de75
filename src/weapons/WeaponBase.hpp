// The control scheme every weapon follows: it reads its fighter's stick, pushes its body in
// the stick's direction, remembers the last aim, and fires its power attack when the stick,
// pushed off centre, is let go.
//
// Writing a weapon: derive from WeaponBase, override only the variation points where the
// weapon departs from the scheme, and put its power attack in powerAction() (the weapon's
// template and catalogue row: docs/adding-content.md). The physics tick
// below is final: every weapon runs the same sequence, each step a hook with the scheme's
// default, in this order:
//
//   countTicks()        timeFirsAtt + 1, Cooldown - 1 (a weapon whose counters run
//                       differently, or later, overrides it)
//   beginTick()         work before anything else: leg output, a string's ends, a glow
//   steer()             if steerTiming() is BeforeRead: the previous tick's direction x
//                       maniment x tick period on steeringBody()
//   readDirection()     the stick of the fighter (readStick()); an aim lock overrides it
//   direction is normalised
//   rememberAim(raw)    Power := direction on every non-zero tick while aimUpdates();
//                       `raw` is the stick vector before normalising
//   steer()             if steerTiming() is AfterRead: with this tick's direction
//   arming test         while armingGateOpen() (default: gateOpen(), Cooldown <= 0)
//   release test        while releaseGateOpen() (default: gateOpen())
//   whileReady()        while gateOpen(): the marker takes readyTint(); else whileCooling()
//   beforeFiring()      steps the weapon's own description puts before the firing
//   release()           only in the tick the release fires (directionChosen):
//                         directionChosen := false; unless releaseFires() (a gauge that is
//                         not full, a thrown weapon not back) nothing more; the power
//                         sound powerClip() at powerVolume(); Cooldown := cooldownLength()
//                         (unless kNoCooldown); powerAction(); the marker takes usedTint();
//                         drawNextAbility()
//   timeline()          the steps keyed to Cooldown that carry on and end the power action
//                       (atCooldown(), cooldownBetween(); a held-stick charge reads how long
//                       the gate has been open, readyFor())
//
// Common shapes: a weapon of several abilities draws StatePower with drawAbility() in
// startWeapon() and drawNextAbility(), and readyTint() shows the drawn one; automatic fire while
// the stick is held goes in timeline(), tested with !direction.isZero(); a weapon of two
// objects (two hands, a head and its handle) carries its behaviour on the main object and
// pushes the other body from steer(), or on both with a field naming the main one.
//
// Start: the common references (sound player, game state, sticks, the red side's controller),
// `rb` from the weapon's own object unless the scene set it, then startWeapon(). Contacts and
// overlaps are the Behaviour hooks (ContactBegin ...), with the layer and tag tests of
// state/LayersAndTags.hpp. The helpers below cover what many weapons share: pools, placing and
// restarting an effect at the weapon, the knockback field, detaching `ob`, the special-move
// layers, the fighter fade, ability draws.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameEvents.hpp"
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
    // Hit values a weapon writes while it runs are those of a match with health bars; with the
    // bars off one clean hit must be able to end a round, so they are multiplied by this.
    float NoBarsDamage = 1;

    void OnStart() final;
    void PhysicsTick() final;
    // Body hand-off: 1 gives the fighter's feet, balance and legs back, 0 takes them away.
    void setAttack(int state);
    // The weapon's number in the weapon table (0 when its class is not in it).
    int weaponNumber() const;
    // The power attack is armed and ready: letting go of the stick now fires it (drawn as a
    // glow on the weapon).
    bool powerArmed() const { return PowerhitReady && gateOpen() && releaseWouldFire(); }

    // Names of the fields whose name differs between weapon classes.
    struct Names {
        const char* aim = "Power";          // null: the class keeps its own aim field
        const char* marker = "symboleUlt";  // null: no readiness marker
        const char* blue = "isBlue";
        const char* direction = "direction";
    };
    template <class W>
    static void DescribeCommon(TypeBuilder<W>& t, const Names& n);

    // cooldownLength() of a weapon whose power attack starts no cooldown.
    static constexpr int32_t kNoCooldown = INT32_MIN;
    enum class SteerTiming { BeforeRead, AfterRead };

  protected:
    // --- variation points, in the order the tick runs them ---
    virtual void startWeapon() {}
    virtual void countTicks() {
        timeFirsAtt += 1;
        Cooldown -= 1;
    }
    virtual void beginTick() {}
    virtual SteerTiming steerTiming() const { return SteerTiming::BeforeRead; }
    virtual RigidBody* steeringBody() { return rb.get(); }
    virtual void steer();
    virtual void readDirection() { readStick(); }
    virtual bool aimUpdates() const { return true; }
    virtual void rememberAim(Vec2 raw);
    virtual bool gateOpen() const { return Cooldown <= 0; }
    virtual bool armingGateOpen() const { return gateOpen(); }
    virtual bool releaseGateOpen() const { return gateOpen(); }
    virtual void whileReady() { tintMarker(readyTint()); }
    virtual void whileCooling() {}
    virtual void beforeFiring() {}
    virtual bool releaseFires() { return true; }
    // What releaseFires() would answer now, without its side effects (for drawing only).
    virtual bool releaseWouldFire() const { return true; }
    virtual ClipRef powerClip() const { return PowerAbility; }
    virtual float powerVolume() const { return 1; }
    virtual int32_t cooldownLength() const { return 100; }
    virtual void powerAction() {}
    virtual Color readyTint() const { return sideColor(1); }
    virtual Color usedTint() const { return Color::White(); }
    virtual void drawNextAbility() {}
    virtual void timeline() {}
    // The name of the ability the power attack that fires now uses, for weapons with several
    // (reported in the power event; null for one power attack).
    virtual const char* abilityName() const { return nullptr; }

    // --- shared steps and helpers ---
    // The stick selection: the computer's direction / 4, else the side's stick.
    void readStick();
    void armAndRelease();
    void release();
    Color sideColor(float g) const { return isBlue ? Color(0, g, 1, 1) : Color(1, g, 0, 1); }
    // The other side's body and weapon layers (ordinary and special), as masks for push
    // fields. Read from the weapon's own layer: in two-player survival the second partner's
    // weapon is on the blue layers, and its other side is the opponents'.
    uint32_t otherBodyMask() const;
    uint32_t otherWeaponsMask() const;
    void tintMarker(const Color& c) {
        if (Sprite* s = marker.get()) s->color = c;
    }
    void play(ClipRef clip, float volume);

    // Timelines: a step keyed to an exact Cooldown value, or to the open range lo < c < hi.
    bool atCooldown(int32_t c) const { return Cooldown == c; }
    bool cooldownBetween(int32_t lo, int32_t hi) const { return Cooldown > lo && Cooldown < hi; }
    // Ticks since the arming gate opened (Cooldown keeps counting below zero); 0 while closed.
    int32_t readyFor() const { return Cooldown <= 0 ? -Cooldown : 0; }
    // A run-time DAMAGE value: `withBars` as the weapon's description gives it, times
    // NoBarsDamage when the match has no health bars.
    float hitDamage(float withBars) const;
    // A uniformly drawn ability 0..n-1 into StatePower.
    void drawAbility(int n);

    // Detaches every object of `ob` (it keeps its place in the world; `upright`: turned back
    // to no rotation, for effects that rise from the ground where they are dropped).
    void detachOb(bool upright = false);
    void setKnockBack(float force, float radius);
    // The first object of a pool that is not active in the scene, in list order; null if none.
    static GameObject* FirstInactive(const std::vector<Ref<GameObject>>& pool);
    // Moves `o` to the weapon's position and rotation, turned by `turn` degrees.
    void placeAtWeapon(GameObject& o, float turn = 0) const;
    // Deactivates and activates `o`, so its enable hooks run again.
    static void Restart(GameObject& o);
    // The weapon's layer during its special move (9 -> 18, 12 -> 19) and back.
    void toSpecialLayer(GameObject& o) const;
    void toWeaponLayer(GameObject& o) const;
    // Fighter fade: every active sprite below `fighterRoot` takes alpha `a` and its object the
    // pass-through layer; unfade gives alpha 1 and the side's body layer back. Weapon parts
    // (tag "arme") keep their own layer; they fade too unless `weapons` is false.
    void fadeFighter(GameObject* fighterRoot, float a, bool weapons = true) const;
    void unfadeFighter(GameObject* fighterRoot, bool weapons = true) const;

    // --- events (state/GameEvents.hpp) ---
    EventSide side() const { return PlayerOneOrTwo ? EventSide::Red : EventSide::Blue; }
    // The power attack fired: release() reports it before powerAction(); a weapon that fires
    // some other way calls it itself, one whose release is no power attack overrides it.
    virtual void reportPower() const;
    // The power attack placed or launched `o` (a projectile, an effect, a gadget).
    void reportSpawn(const GameObject& o) const;
    // A thrown weapon back in the hand, or a launched one holding on to `what`.
    void reportCatch(const GameObject& what, Vec2 at) const;

  private:
    mutable int number_ = -1;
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
        .field("rb", &WeaponBase::rb, "the steered body (the weapon's own when not set)")
        .field("Cooldown", &WeaponBase::Cooldown,
               "ticks before the power attack can be armed again")
        .field(n.blue, &WeaponBase::isBlue, "the weapon is on the blue side")
        .field(n.direction, &WeaponBase::direction)
        .field("KnockBack", &WeaponBase::KnockBack, "push field around the weapon")
        .field("KnockBackTaille", &WeaponBase::KnockBackTaille, "area of the push field")
        .field("ob", &WeaponBase::ob, "objects detached from the weapon at start")
        .field("PiedScriptDesactive", &WeaponBase::PiedScriptDesactive)
        .field("CorpsScriptDesactive", &WeaponBase::CorpsScriptDesactive)
        .field("JambeScriptDesactive", &WeaponBase::JambeScriptDesactive)
        .field("NoBarsDamage", &WeaponBase::NoBarsDamage,
               "factor of run-time DAMAGE values when health bars are off");
    if (n.aim) t.field(n.aim, &WeaponBase::Power, "remembered aim");
    if (n.marker) t.field(n.marker, &WeaponBase::marker, "readiness marker");
}

}  // namespace game
