// A spinner: turns a random way at a steady speed from the 151st tick on.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class roundGo : public Behaviour {
  public:
    float turnSpeed = 0;
    int32_t time = 0;
    int32_t sens = 0;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<roundGo>& t);
};

}  // namespace game
