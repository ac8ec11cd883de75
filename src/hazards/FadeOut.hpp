// A look for effects that must not vanish in one frame: each time the object is shown its
// sprite starts at `startAlpha` and fades to nothing over `duration` seconds (frame-driven).
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class Sprite;
}

namespace game {

using namespace sf;

class FadeOut : public Behaviour {
  public:
    float duration = 0.3f;  // seconds from shown to invisible
    float startAlpha = 1;
    float hold = 0;  // seconds at full strength before the fade starts

    void OnEnable() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<FadeOut>& t);

  private:
    float t_ = 0;
};

}  // namespace game
