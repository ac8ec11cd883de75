// A bouncy block that flashes green at every contact and fades back to dark.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class Sprite;
}

namespace game {

using namespace sf;

class blockrepul : public Behaviour {
  public:
    Ref<Sprite> Bloc;  // own sprite
    float colorIntensity = 0;

    void OnStart() override;
    void ContactBegin(const Contact& c) override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<blockrepul>& t);

  private:
    void tint(float g);
};

}  // namespace game
