// The opponent brain: writes the stick direction of a computer-controlled fighter. Every
// 0.8 s it draws one decision (chase, wander, stick down, stick up) with weights that depend
// on its level; shortly after a chase it may let go of the stick to fire the weapon's power
// attack, and a weapon whose row sets a repeat (the grapple, back in the hand at once from
// point-blank range) is let go again while the chased fighter is close. Danger sensors push
// it into a short avoidance move through the fighter's AiManaj.
#pragma once

#include <vector>

#include "fighter/FighterMarkers.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameManager.hpp"

namespace game {

class Catalogue;

class AiDirection : public Behaviour {
  public:
    // The four decision weights.
    struct Weights {
        int32_t chase = 0, wander = 0, shield = 0, jump = 0;
        int32_t sum() const { return chase + wander + shield + jump; }
    };
    enum class Decision { Chase, Wander, StickDown, StickUp };
    // What kind of weapon a weapon number is (numbers as in the weapon table).
    struct WeaponKind {
        bool close = false, range = false, escape = false;
        float repeatRelease = 0, repeatReach = 0;  // see WeaponRow
    };

    int32_t Level = 5;
    int32_t R_Cherche = 0, R_Random = 0, R_Shield = 0, R_Jump = 0;
    Vec2 DirPlayer;
    Ref<PlayerDirection> Playdir;
    bool OnePlayerOrSurvival = false;
    Ref<GameObject> PlayerOne;
    std::vector<Ref<Human>> OtherStickman;
    bool IsAvoiding = false;
    bool Close = false, Range = false, Escape = false;
    bool IsFollowing = false;
    bool near = false;
    bool AI_SurvivalMode = false;

    void OnStart() override;
    void InitAi();
    void lul();
    void WeaponType();
    void WeaponAbility();
    void afterAbility();
    // A further release of a weapon that is ready again at once, while the chase goes on and
    // the chased fighter is within the weapon's repeat reach (repeating call).
    void WeaponRepeat();
    void WaitForAvoid();
    void AvoidEnd() { IsAvoiding = false; }
    static void Describe(TypeBuilder<AiDirection>& t);

    // Level 1..9; the shield option; the chased fighter within reach; survival behaviour.
    static Weights WeightsFor(int level, bool shieldOption, bool isNear, bool survival);
    // The decision a draw h (0 .. sum - 1) stands for.
    static Decision Decide(int h, const Weights& w);
    // The opponent's classes of a weapon number, from its catalogue row.
    static WeaponKind KindOf(const Catalogue& cat, int weapon);
    // Where a fighter is: its torso when it has a movement controller, else the object.
    static Vec2 FighterPoint(const GameObject& fighter);

  private:
    Vec2 ownPoint() const;
    void setDirection(Vec2 d);
    void chaseInSurvival();
    void chaseNearestOpponent();
    int drawnWeapon();
    // A human fighter played by the computer in survival (the soak and the attract mode):
    // it hunts the survival opponents instead of the other humans.
    bool huntsOpponents_ = false;
    bool chasing_ = false;  // the last decision was a chase
    float repeatReach_ = 0;
};

}  // namespace game
