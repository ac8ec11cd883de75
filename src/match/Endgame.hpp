// The arena's lethal zones and the rating prompt a round end can open.
#pragma once

#include "combat/LethalZone.hpp"
#include "engine/audio/Audio.hpp"
#include "state/GameManager.hpp"

namespace game {

class endgame : public LethalZone {
  public:
    Ref<GameManager> GameManag;
    Ref<GameObject> RateButton;
    Ref<Collider> Yes, No;
    Ref<GameObject> RightJoy, LeftJoy;
    bool STOP = false;
    int32_t timeToReset = 1;
    Vec2 dirKnockBack;
    bool Sound = false;
    Ref<SoundPlayer> source;
    ClipRef ColSound1, ColSound2, ColSound3;

    void OnStart() override;
    void OnEnable() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    void OverlapBegin(const Overlap& o) override;
    void VictoryPlayer1();
    void VictoryPlayer2();
    bool endedRound() const override { return STOP; }
    void checkTouch(Vec2 screenPos);
    static void Describe(TypeBuilder<endgame>& t);

    // Which fighter a colliding object belongs to.
    static bool IsSecondFighter(const GameObject& o);
    static bool IsFirstFighter(const GameObject& o);

  private:
    void endRound();
    void hurt(GameObject& part, Vec2 partPos, bool secondFighter);
};

}  // namespace game
