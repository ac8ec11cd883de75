// Carries the arena's floors on down past the bottom of the camera's widest view, so that a
// camera zoomed far out never sees a floor's art end in a straight edge over the sky. A floor is
// ground (tag "sol" or "rebond") whose art ends in a flat bottom edge and spans at least
// `minWidth`; below that edge it draws a plain fill in the colour the art has there. Floating
// pieces with a shaped underside, and narrow platforms, are left as drawn. Runs once, after
// match setup has built the arena.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class FloorFill : public Behaviour {
  public:
    float minWidth = 20;  // narrower ground is a platform, world units
    float margin = 2;     // how far past the widest view's bottom the fill reaches

    void LateFrameTick() override;
    // The fills made (for tests).
    int made() const { return made_; }
    static void Describe(TypeBuilder<FloorFill>& t);

  private:
    int made_ = 0;
};

}  // namespace game
