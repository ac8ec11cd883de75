// Turns an accessory picture with its fighter: every 0.4 s it mirrors the picture when the
// fighter last moved against the side the picture faces, and un-mirrors it otherwise.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class SkinOrientation : public Behaviour {
  public:
    Ref<Behaviour> dir;          // the fighter's movement controller (a SteeringSource)
    Ref<Sprite> skin;            // own sprite, taken at start
    float orientation = 1;       // +1 or -1: the side the picture faces
    Vec2 direction;              // last non-zero steering direction
    bool xy = false;             // mirror vertically instead of horizontally
    bool takeBodyColor = false;  // tint the picture with its fighter's body colour at start

    void OnStart() override;
    void inclineTime();
    static void Describe(TypeBuilder<SkinOrientation>& t);

  private:
    bool warned_ = false;
};

}  // namespace game
