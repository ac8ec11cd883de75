// A jump pad's launch zone: a stick figure that steps into it is thrown along the zone's up
// axis, every body of the figure alike so the ragdoll keeps its shape. A figure is thrown
// once per visit (`rearm` ticks must pass before the same figure is thrown again). The pad's
// own body is held still: it only moves when it places itself.
#pragma once

#include <array>

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class RigidBody;
class Sprite;
}  // namespace sf

namespace game {

using namespace sf;

class JumpPad : public Behaviour {
  public:
    float speed = 16;    // launch speed along the zone's up axis, units per second
    int32_t rearm = 25;  // ticks before the same figure can be thrown again
    Ref<Sprite> Face;    // lights up at each launch
    Color FaceLit = Color(1, 1, 1, 1);
    Ref<SoundPlayer> source;
    ClipRef LaunchSound;

    void OnStart() override;
    void PhysicsTick() override;
    void FrameTick() override;
    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<JumpPad>& t);

  private:
    struct Recent {
        Ref<GameObject> figure;
        int32_t ticks = 0;
    };
    std::array<Recent, 4> recent_;
    RigidBody* pad_ = nullptr;
    Color faceBase_;
    float flash_ = 0;
};

}  // namespace game
