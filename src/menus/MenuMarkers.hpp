// Menu markers and small helpers shared by the menu's behaviours.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

// On (or under) a weapon picture or arena preview of something the game does not have yet:
// the picture shows a lock and "Go" refuses it.
class ComingSoon : public Behaviour {
  public:
    static void Describe(TypeBuilder<ComingSoon>&) {}
};

// The object under a screen point as the menu sees it: through the "Main Camera" (any camera
// when the scene has none); null when the touch lands on no button.
GameObject* TouchedObject(const Behaviour& from, Vec2 screenPx);

}  // namespace game
