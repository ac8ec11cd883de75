// Places a jump pad that was generated inside the ground: for its first 200 ticks it climbs
// 0.5 a tick while it still overlaps the ground, then stays where it is.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class PropulseurPosition : public Behaviour {
  public:
    int32_t time = 0;  // ticks left for placement

    void OnStart() override { time = 200; }
    void PhysicsTick() override {
        if (time > -4) time -= 1;
    }
    void OverlapStay(const Overlap& o) override;
    static void Describe(TypeBuilder<PropulseurPosition>& t) {
        t.field("time", &PropulseurPosition::time, "ticks left for placement");
    }
};

}  // namespace game
