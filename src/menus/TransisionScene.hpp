// The scene-change overlay: fades to black while shown, clears otherwise.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class TransisionScene : public Behaviour {
  public:
    float Transparent = 0;
    float SpeedTrans = 0;
    bool Transition = false;

    void OnStart() override { Transition = false; }
    void OnEnable() override { Transition = true; }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<TransisionScene>& t);
};

}  // namespace game
