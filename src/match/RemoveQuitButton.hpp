// Hides its own object as soon as the watched object is no longer shown.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class removeQuitButton : public Behaviour {
  public:
    Ref<GameObject> IndiCQuit;
    void FrameTick() override;
    static void Describe(TypeBuilder<removeQuitButton>& t);
};

}  // namespace game
