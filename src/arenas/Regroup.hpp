// Brings a body back when it leaves the screen: while the object is seen by no camera, with the
// gravity option off or in two-player survival, RegroupScript pulls `corps` towards `dirAttir`.
#pragma once

#include "engine/physics/Physics.hpp"
#include "state/GameManager.hpp"

namespace game {

class Regroup : public Behaviour {
  public:
    Ref<Regroup> RegroupScript;
    Ref<GameManager> gManag;
    Ref<RigidBody> corps;
    Ref<GameObject> dirAttir;

    void OnStart() override;
    void OnBecameInvisible() override;
    void OnBecameVisible() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<Regroup>& t);
};

}  // namespace game
