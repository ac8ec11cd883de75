// The look of a rope, a string or a whip: the line strip on the object is drawn as a chain of
// points that hangs and swings between two ends, `from` and `to`, and lies straight once the
// ends are further apart than `length`. With `links` set, the line runs instead as a smooth
// curve through those objects (a whip made of jointed bodies), from `from` to `to`.
// Frame-driven: it only draws, never changes the match.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class LineStrip;
}

namespace game {

using namespace sf;

class RopeLine : public Behaviour {
  public:
    Ref<GameObject> from, to;
    Vec2 fromOffset, toOffset;  // in each end's own frame
    std::vector<Ref<GameObject>> links;
    float length = 3;       // slack length of a hanging rope
    float slack = 0;        // > 0: the length follows the ends' span, this share longer
    int32_t points = 14;    // points of the line
    float gravity = 14;     // sag of a slack rope, units per second squared
    float damping = 0.92f;  // share of its speed a point keeps per step

    void OnStart() override;
    void OnEnable() override { settle_ = true; }
    void LateFrameTick() override;
    static void Describe(TypeBuilder<RopeLine>& t);

    // Where the line's ends are now (world).
    Vec2 fromPoint() const;
    Vec2 toPoint() const;

  private:
    void simulate(float dt);
    void drawThroughLinks();
    LineStrip* line_ = nullptr;
    std::vector<Vec2> pos_, prev_;
    std::vector<Vec2> knots_;
    bool settle_ = true;
};

}  // namespace game
