/*
 * Keeps interface objects in step with something else: one behaviour moves its object to a point
 * of a camera's view, the other copies a target sprite's visibility to its own sprite and label.
 */
#include "engine/render/ScreenAnchor.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace sf {

void ScreenAnchor::OnStart() {
    if (!camera)
        if (GameObject* o = Find("HUD Camera")) camera = o->get<Camera>();
    place();
}

void ScreenAnchor::place() {
    Camera* cam = camera.get();
    if (!cam) return;
    Vec2 screen = world().hasInput() ? world().input().screenSize() : Vec2{1280, 720};
    float halfH = cam->viewSize;
    // Half the width follows the screen's shape: viewSize 5 at 1280 by 720 gives about 8.89, where
    // anchor.x = 1 lands.
    float halfW = screen.y > 0 ? halfH * screen.x / screen.y : halfH;
    Vec2 c = cam->gameObject().position().xy();
    Vec2 p = c + Vec2{anchor.x * halfW, anchor.y * halfH} + offset;
    Vec3 cur = gameObject().position();
    // Writes only when x or y differs, and keeps the object's own z.
    if (cur.x != p.x || cur.y != p.y) gameObject().setPosition({p.x, p.y, cur.z});
}

void ScreenAnchor::Describe(TypeBuilder<ScreenAnchor>& t) {
    t.order(100)
        .field("camera", &ScreenAnchor::camera,
               "the camera whose view it sticks to (default \"HUD Camera\")")
        .field("anchor", &ScreenAnchor::anchor,
               "-1..1 across the view: (-1, 1) is the top-left corner")
        .field("offset", &ScreenAnchor::offset, "world units from the anchor point");
}

void FollowVisibility::OnStart() {
    ownSprite_ = gameObject().get<Sprite>();
    ownLabel_ = gameObject().get<TextLabel>();
}

void FollowVisibility::LateFrameTick() {
    Sprite* t = target.get();
    // An unset target counts as hidden, so sprite and label are switched off.
    bool on = t && t->enabled && t->gameObject().activeInHierarchy();
    if (Sprite* s = ownSprite_.get()) s->enabled = on;
    if (TextLabel* l = ownLabel_.get()) l->enabled = on;
}

void FollowVisibility::Describe(TypeBuilder<FollowVisibility>& t) {
    t.order(100).field("target", &FollowVisibility::target,
                       "the sprite whose visibility is followed");
}

}  // namespace sf
