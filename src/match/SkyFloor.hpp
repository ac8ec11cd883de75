// Carries the sky's horizon colour on below the sky strip, so that a camera zoomed far out sees
// sky, not the camera's clear colour (the sky's top colour), under the strip's lower end.
// Needs a sprite whose art is a unit square; it is stretched below the strip in a frame tick.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class SkyFloor : public Behaviour {
  public:
    Ref<LineStrip> sky;  // the sky strip (its end colour is the horizon's)
    float depth = 400;   // how far below the strip it reaches, world units
    float width = 1000;

    void LateFrameTick() override;
    static void Describe(TypeBuilder<SkyFloor>& t);
};

}  // namespace game
