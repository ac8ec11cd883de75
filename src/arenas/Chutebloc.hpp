// A block that crumbles once touched: from its first contact it shrinks from scale 5.48 by 0.02
// a tick and hides when below 0.05 (272 ticks). Later contacts change nothing.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class chutebloc : public Behaviour {
  public:
    float time = 0;

    void ContactBegin(const Contact&) override {
        if (time == 0) time = 5.48f;
    }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<chutebloc>& t) {
        t.field("time", &chutebloc::time, "0 while intact, else the scale while crumbling");
    }
};

}  // namespace game
