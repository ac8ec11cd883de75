// A piece that breathes: its scale swings 10 % above and below its rest size, a 150th of the
// rest size per tick; `newButtonGrwo` keeps it flatter (y = half the size plus 0.1).
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class makeview : public Behaviour {
  public:
    float taille = 0, normaltaille = 0, Maxtaille = 0, Mintaille = 0;
    bool grow = false;
    bool newButtonGrwo = false;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<makeview>& t);
};

}  // namespace game
