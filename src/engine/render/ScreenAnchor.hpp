// Interface helpers.
//
// ScreenAnchor keeps an object at a fixed place of a camera's view (a corner, an edge, the centre),
// so interface pieces stay put on any screen shape.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace sf {

class ScreenAnchor : public Behaviour {
  public:
    Ref<Camera> camera;  // null: the object named "HUD Camera"
    Vec2 anchor;         // -1..1 across the view's half width and half height
    Vec2 offset;         // world units from the anchor point

    void OnStart() override;
    void LateFrameTick() override { place(); }
    void place();
    static void Describe(TypeBuilder<ScreenAnchor>& t);
};

// Shows its object's sprite and text exactly while another object's sprite is shown (a
// caption that appears with its banner).
class FollowVisibility : public Behaviour {
  public:
    Ref<Sprite> target;
    void OnStart() override;
    void LateFrameTick() override;
    static void Describe(TypeBuilder<FollowVisibility>& t);

  private:
    Ref<Sprite> ownSprite_;  // this object's, found once
    Ref<TextLabel> ownLabel_;
};

}  // namespace sf
