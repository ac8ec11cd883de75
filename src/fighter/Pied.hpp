// Pushes the body up for a while after each ground contact and tells the controller.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class PlayerDirection;

class Pied : public Behaviour {
  public:
    Ref<RigidBody> rg;
    Vec2 jump;
    bool haut = false;
    float puissanceJump = 0;
    Ref<PlayerDirection> DirectionJoueur;
    int32_t TimeControll = 0;

    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    void ContactEnd(const Contact& c) override;
    static void Describe(TypeBuilder<Pied>& t);
};

}  // namespace game
