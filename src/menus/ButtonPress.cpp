/*
 * Keeps a list of the buttons now dipping, each with the scale it had before its dip. FrameTick
 * first adds or restarts entries for new touches, then scales each listed button and drops those
 * that are done. Disabling puts the saved scales back, since no later tick would.
 */
#include "menus/ButtonPress.hpp"

#include <cmath>

#include "engine/Picking.hpp"
#include "engine/input/Input.hpp"

namespace game {

void ButtonPress::FrameTick() {
    World& w = world();
    if (w.hasInput())
        for (const Touch& t : w.input().frameTouches()) {
            if (t.phase != TouchPhase::Began) continue;
            GameObject* hit = PickAtScreen(w, t.position);
            if (!hit) continue;
            bool known = false;
            for (Pop& p : pops_)
                if (p.button == hit) {
                    // A second touch restarts the dip but keeps the saved scale; saving the
                    // shrunken one would leave the button smaller for good.
                    p.time = 0;
                    known = true;
                }
            if (!known) pops_.push_back({hit, hit->localScale(), 0});
        }
    float dt = w.clock().unscaledFrameDelta;
    // Keeps the division by d below valid when duration is zero or negative.
    float d = duration > 0 ? duration : 0.01f;
    for (size_t i = 0; i < pops_.size();) {
        Pop& p = pops_[i];
        GameObject* b = p.button.get();
        p.time += dt;
        // A button destroyed in mid-dip is just dropped. The erase moves the next entry to index
        // i, so i is not advanced.
        if (!b || p.time >= d) {
            if (b) b->setLocalScale(p.scale);
            pops_.erase(pops_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Half a sine wave: with the defaults the factor is 1 at 0 s, 0.88 at 0.08 s and back to 1
        // at 0.16 s.
        float k = 1.0f - depth * std::sin(3.14159265f * p.time / d);
        b->setLocalScale({p.scale.x * k, p.scale.y * k, p.scale.z});
        ++i;
    }
}

void ButtonPress::OnDisable() {
    for (Pop& p : pops_)
        if (GameObject* b = p.button.get()) b->setLocalScale(p.scale);
    pops_.clear();
}

void ButtonPress::Describe(TypeBuilder<ButtonPress>& t) {
    t.order(-50)
        .field("duration", &ButtonPress::duration, "seconds of the dip and spring")
        .field("depth", &ButtonPress::depth,
               "fraction the button shrinks at the bottom of the dip");
}

}  // namespace game
