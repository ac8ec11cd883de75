// A follower that trails a fighter's head: each tick it closes `speed` of the gap per second
// towards a point `delay` above the target.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class suiveur : public Behaviour {
  public:
    Ref<GameObject> Joueur;
    float xpos = 0, ypos = 0;
    float delay = 0;
    float speed = 0;
    bool Player1 = false;
    bool prefDev = false;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<suiveur>& t);
};

}  // namespace game
