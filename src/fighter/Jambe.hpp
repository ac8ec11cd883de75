// Swings its leg to and fro against the other leg while the fighter is steered sideways.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class PlayerDirection;

class Jambe : public Behaviour {
  public:
    Ref<GameObject> jambe2;
    Ref<RigidBody> rb;
    Ref<Jambe> autrejambe;
    float anglejambe = 0;
    float direction = 1;
    int32_t state = 0;
    int32_t time = 0;
    Ref<GameObject> DirectionBras;
    Ref<PlayerDirection> BrasMove;
    float revSpeed = 0;
    Ref<GameObject> pied;
    Vec2 WeaponMoove;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<Jambe>& t);

  private:
    Ref<HingeJoint> hip_;
    Ref<HingeJoint> ankle_;
};

}  // namespace game
