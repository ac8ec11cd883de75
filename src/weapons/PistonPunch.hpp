// The pickaxe's piston: once shown, its moving part punches out along the piston's x axis,
// holds, draws back, and the piston hides itself. The moving part is a kinematic body, so
// it shoves what it meets.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class PistonPunch : public Behaviour {
  public:
    Ref<GameObject> movible;
    float reach = 2.4f;    // how far the moving part goes out, in the piston's units
    int32_t outTicks = 6;  // ticks to go out
    int32_t holdTicks = 30;
    int32_t backTicks = 20;
    int32_t time = 0;

    void OnEnable() override { time = 0; }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<PistonPunch>& t);
};

}  // namespace game
