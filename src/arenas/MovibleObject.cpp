/*
 * Runs a three-state countdown in physics ticks: state 3 waits, 1 and 2 move the object through
 * MoveBy, and each state loads the next one's counter as it ends. GareManager reads state and the
 * leg counters from outside, so their meaning as ticks left has to hold.
 */
#include "arenas/MovibleObject.hpp"

#include "arenas/Motion.hpp"
#include "engine/core/World.hpp"

namespace game {

// Resets the timetable but not the position: an object disabled halfway through a leg starts its
// next round from where it stopped.
void MovibleObject::restart() {
    timePauseActual = timePauseMax;
    state = 3;
    time1Actual = time1Max;
    time2Actual = time2Max;
}

void MovibleObject::PhysicsTick() {
    GameObject& o = gameObject();
    switch (state) {
        case 3:
            timePauseActual -= 1;
            if (timePauseActual <= 0) {
                state = 1;
                time1Actual = time1Max;
            }
            break;
        case 1:
            time1Actual -= 1;
            // The velocity is scaled to one tick and turned by the object's current angle, so a
            // leg runs along the object's own axes.
            MoveBy(o, Rotate(Moove1 * Clock::kTickPeriod, o.rotation()));
            // The move comes before this test, so a leg of 3 ticks moves three times, and a length
            // of 0 still moves once.
            if (time1Actual <= 0) {
                state = 2;
                time2Actual = time2Max;
            }
            break;
        case 2:
            time2Actual -= 1;
            MoveBy(o, Rotate(Moove2 * Clock::kTickPeriod, o.rotation()));
            if (time2Actual <= 0) {
                state = 3;
                timePauseActual = timePauseMax;
            }
            break;
        default:
            break;
    }
}

void MovibleObject::Describe(TypeBuilder<MovibleObject>& t) {
    t.field("Moove1", &MovibleObject::Moove1, "velocity of the first leg, units per second")
        .field("Moove2", &MovibleObject::Moove2, "velocity of the second leg, units per second")
        .field("time1Max", &MovibleObject::time1Max, "length of the first leg, ticks")
        .field("time2Max", &MovibleObject::time2Max, "length of the second leg, ticks")
        .field("timePauseMax", &MovibleObject::timePauseMax, "length of the pause, ticks")
        .field("time1Actual", &MovibleObject::time1Actual)
        .field("time2Actual", &MovibleObject::time2Actual)
        .field("timePauseActual", &MovibleObject::timePauseActual)
        .field("state", &MovibleObject::state, "1 first leg, 2 second leg, 3 pause");
}

}  // namespace game
