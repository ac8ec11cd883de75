// A platform or train that shuttles on a timetable: a pause, a first leg, a second leg, then
// the pause again. Every enable starts the timetable over with the pause.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class MovibleObject : public Behaviour {
  public:
    Vec2 Moove1, Moove2;
    int32_t time1Max = 0, time2Max = 0, timePauseMax = 0;
    int32_t time1Actual = 0, time2Actual = 0, timePauseActual = 0;
    int32_t state = 3;

    void OnStart() override { restart(); }
    void OnEnable() override { restart(); }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<MovibleObject>& t);

  private:
    void restart();
};

}  // namespace game
