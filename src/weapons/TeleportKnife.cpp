/*
 * Jumps a fighter's bodies past the slice and then sets their exit velocity, driven by a tick
 * count. Enabling the slice zeroes the count, the jump comes at 8, and at 15 the slice deactivates
 * itself, which zeroes the count again for the next use. In the other ticks only the count and the
 * fade change.
 */
#include "weapons/TeleportKnife.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

namespace {
template <class F>
void EachBody(GameObject& o, F&& fn) {
    if (auto* b = o.get<RigidBody>()) fn(*b);
    for (GameObject* c : o.children())
        EachBody(*c, fn);
}
}  // namespace

void teleportKnife::PhysicsTick() {
    time += 1;
    GameObject* fighter = PointToChange.get();
    GameObject* torso = Corps.get();
    if (time == kBlink && fighter && torso) {
        Vec3 own = gameObject().position();
        Vec3 t = torso->position();
        // With the slice at x 10 and the torso at 4, the distance is 6 and the shift 10 + 3 - 4 =
        // 9, so the torso lands at 13.
        DistanceToTeleport = {own.x - t.x, own.y - t.y, DistanceToTeleport.z};
        // The fighter moves as one: its torso to the point, every other body alongside.
        Vec2 shift = own.xy() + DistanceToTeleport.xy() / 2 - t.xy();
        // The slice's own body stays put even when it hangs below the fighter.
        EachBody(*fighter, [&](RigidBody& b) {
            if (&b.gameObject() != &gameObject()) b.movePosition(b.position() + shift);
        });
    }
    if (time >= kEnd) {
        if (fighter)
            EachBody(*fighter, [&](RigidBody& b) {
                b.setVelocity({xVeloce / 1.1f, yVeloce / 1.1f});
            });
        gameObject().setActive(false);
        return;
    }
    // Looks: the slice fades over its life.
    if (auto* s = gameObject().get<Sprite>())
        s->color.a = std::clamp(1.0f - static_cast<float>(time) / kEnd, 0.0f, 1.0f);
}

void teleportKnife::Describe(TypeBuilder<teleportKnife>& t) {
    t.field("Corps", &teleportKnife::Corps, "the fighter's torso")
        .field("PointToChange", &teleportKnife::PointToChange, "the fighter whose bodies move")
        .field("xVeloce", &teleportKnife::xVeloce, "exit velocity x (divided by 1.1)")
        .field("yVeloce", &teleportKnife::yVeloce, "exit velocity y (divided by 1.1)");
}

}  // namespace game
