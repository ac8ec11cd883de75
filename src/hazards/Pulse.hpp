// A look that says what a hazard is: the sprite's alpha swings between two values, smoothly
// (a glow) or on and off (a blinking lamp). Frame-driven, so it never touches the match.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class Sprite;
}

namespace game {

using namespace sf;

class Pulse : public Behaviour {
  public:
    float period = 1;  // seconds per cycle
    float minAlpha = 0.3f, maxAlpha = 1;
    bool blink = false;    // on/off instead of a smooth swing
    float phase = 0;       // fraction of a cycle to start at
    float onShare = 0.5f;  // blink: share of the cycle the sprite is lit

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<Pulse>& t);

  private:
    Sprite* sprite_ = nullptr;
    float t_ = 0;
};

}  // namespace game
