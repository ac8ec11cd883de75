/*
 * Moves a black overlay's alpha by SpeedTrans per physics tick, up while Transition is set and
 * down otherwise.
 */
#include "menus/TransisionScene.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"

namespace game {

void TransisionScene::PhysicsTick() {
    // The clamp keeps alpha in 0..1: from 0.95 a step of 0.1 ends at 1, not 1.05.
    Transparent = Transition ? std::min(Transparent + SpeedTrans, 1.0f)
                             : std::max(Transparent - SpeedTrans, 0.0f);
    if (auto* s = gameObject().get<Sprite>()) s->color = Color(0, 0, 0, Transparent);
}

void TransisionScene::Describe(TypeBuilder<TransisionScene>& t) {
    t.field("Transparent", &TransisionScene::Transparent, "current alpha")
        .field("SpeedTrans", &TransisionScene::SpeedTrans, "alpha change per physics tick")
        .field("Transition", &TransisionScene::Transition, "fading to black");
}

}  // namespace game
