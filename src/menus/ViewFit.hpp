// Keeps a layout of a given half width and half height inside a camera's view: on screens
// narrower than the layout the view grows taller instead of cutting the sides off.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class ViewFit : public Behaviour {
  public:
    Ref<Camera> camera;  // null: the camera on this object
    float halfWidth = 16;
    float halfHeight = 10;

    void OnStart() override { fit(); }
    void FrameTick() override { fit(); }
    void fit();
    static void Describe(TypeBuilder<ViewFit>& t);
};

}  // namespace game
