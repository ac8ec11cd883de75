// Hides its object a number of physics ticks after each activation.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

// The count restarts on each activation, so a reused object gets its full time again.
class DestroyInTime : public Behaviour {
  public:
    int32_t time = 0;
    int32_t timeToDesactive = 0;

    void OnEnable() override { time = 0; }
    void PhysicsTick() override {
        time += 1;
        // The tick is counted before the test: with 3 the object hides on the third tick, and with
        // 0 or 1 on the first.
        if (time >= timeToDesactive) {
            time = 0;
            gameObject().setActive(false);
        }
    }
    static void Describe(TypeBuilder<DestroyInTime>& t) {
        t.field("time", &DestroyInTime::time, "ticks since the object was shown")
            .field("timeToDesactive", &DestroyInTime::timeToDesactive, "ticks before it hides");
    }
};

}  // namespace game
