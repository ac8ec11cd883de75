/*
 * Applies the scale before lowering it, and leaves time above 0 when hiding, so later contacts
 * cannot restart it.
 */
#include "arenas/Chutebloc.hpp"

namespace game {

void chutebloc::PhysicsTick() {
    if (!(time > 0)) return;
    gameObject().setLocalScale({time, time, time});
    time -= 0.02f;
    if (time < 0.05f) gameObject().setActive(false);
}

}  // namespace game
