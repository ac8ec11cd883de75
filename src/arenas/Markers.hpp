// Markers of arena pieces, found by type: a backdrop fitted to the screen, a meteor.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class screenFit : public Behaviour {
  public:
    static void Describe(TypeBuilder<screenFit>&) {}
};

class meteore : public Behaviour {
  public:
    static void Describe(TypeBuilder<meteore>&) {}
};

}  // namespace game
