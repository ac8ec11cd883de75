// The slow breathing of a wave's width: its x scale wanders up to 0.06 and down to 0.02 by at
// most 0.0001 a tick.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class waveModulation : public Behaviour {
  public:
    float Mod = 0;
    bool Grow = false;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<waveModulation>& t);

  private:
    Random random_;  // looks only: the match's own draws are left alone
};

}  // namespace game
