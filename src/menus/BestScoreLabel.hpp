// Shows the best survival score stored on this device ("Best Score : 12") in its own text
// label, each time it is shown.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class BestScoreLabel : public Behaviour {
  public:
    void OnEnable() override;
    static void Describe(TypeBuilder<BestScoreLabel>&) {}
};

}  // namespace game
