// The fighter's marker behaviours, found by type: `Human` on each fighter's root,
// `Articulation` on its joint sprites (outlines), `ColAlg`.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class Human : public Behaviour {
  public:
    static void Describe(TypeBuilder<Human>&) {}
};
class Articulation : public Behaviour {
  public:
    static void Describe(TypeBuilder<Articulation>&) {}
};
class ColAlg : public Behaviour {
  public:
    static void Describe(TypeBuilder<ColAlg>&) {}
};

}  // namespace game
