// On a computer fighter's root: takes avoidance requests from the arena's danger sensors
// and hands them to the brain, once the round has run for half a second.
#pragma once

#include "opponent/AiDirection.hpp"

namespace game {

class AiManaj : public Behaviour {
  public:
    Ref<AiDirection> playerJaune;
    bool launch = false;

    void OnStart() override { Invoke("launcht", 0.5f); }
    void launcht() { launch = true; }
    void OnAvoidDanger(Vec2 direction);
    static void Describe(TypeBuilder<AiManaj>& t);
};

}  // namespace game
