// Turns a body part back towards upright every tick unless it is stunned.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class Equilibre : public Behaviour {
  public:
    Ref<RigidBody> rb2D;
    float revSpeed = 50;  // degrees per second, applied in the next tick
    float stun = 0;
    float rot = 0;  // sine of half the part's angle

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<Equilibre>& t);
};

}  // namespace game
