/*
 * Raises the overlay's alpha tick by tick once OnEnable has set Transition, then lowers it by the
 * same step after PhysicsTick clears that flag.
 */
#include "menus/TransitionInScene.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"

namespace game {

namespace {
void SetAlpha(GameObject& o, float a) {
    // Changes alpha alone, so the sprite keeps its own colour.
    if (auto* s = o.get<Sprite>()) s->color.a = a;
}
}  // namespace

void transitionInScene::PhysicsTick() {
    if (Transition) {
        float a = Transparent + SpeedTrans;
        if (a >= 1) {
            Transparent = 1;
        } else {
            Transparent = a;
            // Looks one step ahead. With a step of 0.25, alpha goes 0.25, 0.5, 0.75 and turns
            // there, since 0.75 + 0.25 exceeds 0.9.
            if (a + SpeedTrans > 0.9f && !OneTime) Transition = false;
        }
    } else {
        Transparent = std::max(Transparent - SpeedTrans, 0.0f);
    }
    SetAlpha(gameObject(), Transparent);
}

void transitionInScene::Describe(TypeBuilder<transitionInScene>& t) {
    t.field("Transparent", &transitionInScene::Transparent, "current alpha")
        .field("SpeedTrans", &transitionInScene::SpeedTrans, "alpha change per physics tick")
        .field("Transition", &transitionInScene::Transition, "fading in")
        .field("OneTime", &transitionInScene::OneTime, "stay opaque once dark");
}

}  // namespace game
