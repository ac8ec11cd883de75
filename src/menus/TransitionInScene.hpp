// The page-change overlay: each showing darkens it to about 0.9 and clears it again (or, with
// OneTime, leaves it opaque).
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class transitionInScene : public Behaviour {
  public:
    float Transparent = 0;    // current alpha
    float SpeedTrans = 0;     // alpha change per physics tick
    bool Transition = false;  // fading in
    bool OneTime = false;     // stay opaque

    void OnStart() override { Transition = OneTime; }
    void OnEnable() override { Transition = true; }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<transitionInScene>& t);
};

}  // namespace game
