/*
 * Keeps a costume picture facing the way its fighter steers. At start it finds the steering
 * behaviour, optionally takes the body colour and begins a repeating check. Each check reads the
 * steering direction and sets one of the sprite's flip flags.
 */
#include "state/SkinOrientation.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "state/GameManager.hpp"
#include "state/Markers.hpp"
#include "state/SteeringSource.hpp"

namespace game {

void SkinOrientation::OnStart() {
    skin = gameObject().get<Sprite>();
    // The reference names the controller's object; take its steering behaviour.
    if (Behaviour* b = dir.get(); b && !dynamic_cast<SteeringSource*>(b)) {
        // SteeringSource is not a Behaviour, so the reference stays a plain Behaviour and is
        // cross-cast. The first behaviour on the object that passes the cast replaces it; if none
        // does, inclineTime warns.
        std::vector<Behaviour*> all;
        b->gameObject().getAll(all);
        for (Behaviour* other : all)
            if (dynamic_cast<SteeringSource*>(other)) {
                dir = other;
                break;
            }
    }
    if (takeBodyColor)
        if (GameManager* gm = GameManager::instance(world()))
            if (Sprite* s = skin.get())
                s->color = gameObject().get<SkinRouge>() ? gm->skinColor2 : gm->skinColor;
    InvokeRepeating("inclineTime", 0.7f, 0.4f);
}

void SkinOrientation::inclineTime() {
    const auto* source = dynamic_cast<const SteeringSource*>(dir.get());
    if (!source) {
        if (!warned_)
            LogWarning("SkinOrientation on '" + gameObject().path() +
                       "': 'dir' names no fighter's movement controller; the picture stays put");
        // Set so that the repeating check logs this warning once per picture, not on every run.
        warned_ = true;
        return;
    }
    Vec2 d = source->steeringDirection();
    // A fighter that stops steering reports zero; skipping it keeps the picture facing its last
    // direction.
    if (!d.isZero()) direction = d;
    Sprite* s = skin.get();
    if (!s) return;
    bool& mirror = xy ? s->flipY : s->flipX;
    // The sign tells whether steering agrees with the picture's side: direction.x 1 with
    // orientation -1 gives -1, so the picture is mirrored.
    float p = direction.x * orientation;
    if (p > 0.1f)
        mirror = false;
    else if (p < 0.1f)
        mirror = true;
}

void SkinOrientation::Describe(TypeBuilder<SkinOrientation>& t) {
    t.field("dir", &SkinOrientation::dir, "the fighter's movement controller")
        .field("orientation", &SkinOrientation::orientation, "+1 or -1: the side the picture faces")
        .field("direction", &SkinOrientation::direction,
               "last steering direction (authored: the side the fighter faces at first)")
        .field("xy", &SkinOrientation::xy, "mirror vertically instead of horizontally")
        .field("takeBodyColor", &SkinOrientation::takeBodyColor,
               "tinted with the fighter's body colour (skinColor, or skinColor2 with SkinRouge)")
        .method("inclineTime", &SkinOrientation::inclineTime);
}

}  // namespace game
