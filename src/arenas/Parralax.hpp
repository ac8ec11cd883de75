// Backdrop layers that slide with the camera: Parralax drifts against the camera's movement in
// physics ticks and may take the sky's colour; ParalaxTwo drifts with it in frame ticks.
#pragma once

#include "arenas/CameraLayer.hpp"

namespace game {

using namespace sf;

class Parralax : public CameraLayer {
  public:
    void OnStart() override;
    void PhysicsTick() override;
    void Colorisation();
    static void Describe(TypeBuilder<Parralax>& t);
};

class ParalaxTwo : public CameraLayer {
  public:
    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<ParalaxTwo>& t);
};

}  // namespace game
