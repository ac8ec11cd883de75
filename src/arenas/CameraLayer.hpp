// What the backdrop layers share: the camera they follow, where it stood at their last two
// steps and how much of its movement they take.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class CameraLayer : public Behaviour {
  public:
    Ref<GameObject> Camera;
    Vec2 ActualCamPos, PastCamPos;
    float Speed = 0;
    bool AdaptColor = false;
    Ref<LineStrip> Background;

  protected:
    // Moves the two camera positions on by one step; false (and nothing moved) without a
    // camera.
    bool followCamera();

    template <class L>
    static void DescribeLayer(TypeBuilder<L>& t, const char* step, const char* speed,
                              const char* adaptColor) {
        t.field("ActualCamPos", &CameraLayer::ActualCamPos, step)
            .field("PastCamPos", &CameraLayer::PastCamPos)
            .field("Speed", &CameraLayer::Speed, speed)
            .field("AdaptColor", &CameraLayer::AdaptColor, adaptColor);
    }
};

}  // namespace game
