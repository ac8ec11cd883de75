/*
 * Moves a part along the piston's x axis by a tick count that restarts on each enabling: out,
 * hold, back, then ten ticks at rest before the object switches itself off. With the default
 * values that is 6 + 30 + 20 + 10 = 66 ticks.
 */
#include "weapons/PistonPunch.hpp"

#include <algorithm>

#include "engine/physics/Physics.hpp"

namespace game {

void PistonPunch::PhysicsTick() {
    time += 1;
    GameObject* m = movible.get();
    if (!m) return;
    const float start = 0.04f;
    float x;
    // With the defaults, tick 3 gives 0.04 + 2.36 * 3 / 6 = 1.22, and tick 46, halfway back, gives
    // 1.22 again.
    if (time <= outTicks)
        x = start + (reach - start) * static_cast<float>(time) / static_cast<float>(outTicks);
    else if (time <= outTicks + holdTicks)
        x = reach;
    else
        x = reach -
            (reach - start) * std::min(1.0f, static_cast<float>(time - outTicks - holdTicks) /
                                                 static_cast<float>(backTicks));
    Vec2 target = gameObject().transformPoint({x, 0});
    // A body is moved in world coordinates, hence the transformed target; a part without one takes
    // the local x directly.
    if (auto* body = m->get<RigidBody>())
        body->movePosition(target);
    else
        m->setLocalPosition({x, 0, m->localPosition().z});
    if (time >= outTicks + holdTicks + backTicks + 10) gameObject().setActive(false);
}

void PistonPunch::Describe(TypeBuilder<PistonPunch>& t) {
    t.field("movible", &PistonPunch::movible, "the moving part (a kinematic body)")
        .field("reach", &PistonPunch::reach, "how far it goes out, in the piston's units")
        .field("outTicks", &PistonPunch::outTicks)
        .field("holdTicks", &PistonPunch::holdTicks)
        .field("backTicks", &PistonPunch::backTicks);
}

}  // namespace game
