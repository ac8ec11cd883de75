// A swinging piece: it turns one way for 75 ticks, then rocks 150 ticks each way about its
// authored angle. The first direction is drawn at start.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class rotationCycle : public Behaviour {
  public:
    float turnSpeed = 0;
    int32_t time = 0;
    int32_t sens = 0;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<rotationCycle>& t);
};

}  // namespace game
