// The look of an electric arc: the line strip on the object zigzags between two local points
// and jumps to a new zigzag several times a second. Frame-driven and seeded on its own, so
// looks never change the match.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class LineStrip;
}

namespace game {

using namespace sf;

class Crackle : public Behaviour {
  public:
    Vec2 from{-1, 0}, to{1, 0};  // ends of the arc, in the object's frame
    int32_t points = 9;
    float amplitude = 0.3f;  // largest sideways jump of a point
    float interval = 0.06f;  // seconds between two zigzags
    int32_t seed = 1;

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<Crackle>& t);

  private:
    void reroll();
    float next();  // -1..1
    LineStrip* line_ = nullptr;
    uint32_t state_ = 1;
    float t_ = 0;
};

}  // namespace game
