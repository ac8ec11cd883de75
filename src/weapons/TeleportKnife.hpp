// The dagger's slice: restarted by each dash, it blinks the fighter ahead 8 ticks later (the
// torso lands half as far beyond the slice as it was behind it), gives every body its exit
// velocity and hides at 15 ticks. It fades as it goes.
#pragma once

#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class teleportKnife : public Behaviour {
  public:
    Ref<GameObject> Corps;
    Ref<GameObject> PointToChange;
    Vec3 DistanceToTeleport;
    float xVeloce = 0, yVeloce = 0;
    int32_t time = 0;

    void OnEnable() override { time = 0; }
    void OnDisable() override { time = 0; }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<teleportKnife>& t);

    static constexpr int32_t kBlink = 8;
    static constexpr int32_t kEnd = 15;
};

}  // namespace game
