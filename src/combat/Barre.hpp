// A fighter's health bar: draws its life, shows the labels after a change, heals light hits
// when health bars are off, and ends the round (or the survival run) at zero life.
#pragma once

#include "combat/CharHP.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

class barre : public Behaviour {
  public:
    Ref<CharHP> CharacterHp;
    float HpMemo = 0;
    float HeightBarre = 0;
    int32_t TimeDisappeair = 0;
    Ref<GameObject> TexteVert, TexteRouge;
    Ref<GameManager> OptionPlay;
    bool SurvivalModeOff = false;
    bool playerOne = false;
    bool STOP = false;
    int32_t timeToReset = 1;
    Ref<GameObject> EndMessage;
    float TimeRecord = 0;
    Ref<TextLabel> score, highScore;
    Ref<TextLabel> scoreText, bestScoreText;
    Ref<barre> AutreJoueurVie;
    bool RewardDisplay = false;
    Ref<Behaviour> survivalSystem;

    void OnStart() override;
    void PhysicsTick() override;
    void finPartie(Vec2 screenPos);
    static void Describe(TypeBuilder<barre>& t);

  private:
    void processEnd();
    void endScreen(float record);
    void continueRun();
    float storedBest() const;
    void storeBest(float v);
};

}  // namespace game
