// Backdrop layers that slide with the camera: Parralax drifts against the camera's movement in
// physics ticks and may take the sky's colour; ParalaxTwo drifts with it in frame ticks.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class Parralax : public Behaviour {
  public:
    Ref<GameObject> Camera;
    Vec2 ActualCamPos, PastCamPos;
    float Speed = 0;
    bool AdaptColor = false;
    Ref<LineStrip> Background;

    void OnStart() override;
    void PhysicsTick() override;
    void Colorisation();
    static void Describe(TypeBuilder<Parralax>& t);
};

class ParalaxTwo : public Behaviour {
  public:
    Ref<GameObject> Camera;
    Vec2 ActualCamPos, PastCamPos;
    float Speed = 0;
    bool AdaptColor = false;
    Ref<LineStrip> Background;

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<ParalaxTwo>& t);
};

}  // namespace game
