// A body part that passes through fighters after repeated bumps and loses balance when struck
// by a weapon.
#pragma once

#include "engine/audio/Audio.hpp"
#include "state/GameManager.hpp"

namespace game {

using namespace sf;

class Equilibre;

class TraverseCol : public Behaviour {
  public:
    bool Player1 = false;
    bool AiPart = false;
    int32_t layer = 0;
    int32_t invincib = 0;
    Ref<GameObject> Corps1, Corps2;
    Ref<Equilibre> equil;
    Ref<GameManager> SkinChoose, gManag;
    Ref<GameObject> Manager;
    Ref<SoundPlayer> source;

    void OnStart() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<TraverseCol>& t);
};

}  // namespace game
