// Scenery that drifts sideways and wraps around (clouds).
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class Drift : public Behaviour {
  public:
    float speed = 0.5f;  // units per second
    float minX = -60, maxX = 60;

    void FrameTick() override;
    static void Describe(TypeBuilder<Drift>& t) {
        t.drawingOnly()
            .field("speed", &Drift::speed, "units per second")
            .field("minX", &Drift::minX)
            .field("maxX", &Drift::maxX);
    }
};

}  // namespace game
