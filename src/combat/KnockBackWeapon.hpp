// A weapon part's knock burst: a radial push at the point where it strikes a body part or a
// weapon, with a recoil against weapons.
#pragma once

#include "engine/physics/Physics.hpp"
#include "state/GameManager.hpp"

namespace game {

using namespace sf;

class KnockBackWeapon : public Behaviour {
  public:
    Ref<GameObject> explosion;  // carries a radial field
    float KnockForce = 1000;
    Ref<GameObject> bras;
    Ref<RigidBody> corps;

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<KnockBackWeapon>& t);
};

}  // namespace game
