/*
 * Elapsed frame time is turned into the sprite's alpha, and being enabled again restarts the fade
 * from the beginning.
 */
#include "hazards/FadeOut.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void FadeOut::OnEnable() {
    t_ = 0;
    if (auto* s = gameObject().get<Sprite>()) s->color.a = startAlpha;
}

void FadeOut::FrameTick() {
    auto* s = gameObject().get<Sprite>();
    if (!s) return;
    t_ += world().clock().frameDelta;
    // With hold 0.1 and duration 0.3, t_ = 0.25 gives f = 0.5, half of startAlpha. A zero duration
    // skips the hold too.
    float f = duration > 0 ? (t_ - hold) / duration : 1;
    f = f < 0 ? 0 : f > 1 ? 1 : f;
    s->color.a = startAlpha * (1 - f);
}

void FadeOut::Describe(TypeBuilder<FadeOut>& t) {
    t.field("duration", &FadeOut::duration, "seconds from shown to invisible")
        .field("startAlpha", &FadeOut::startAlpha)
        .field("hold", &FadeOut::hold, "seconds at full strength before the fade starts");
}

}  // namespace game
