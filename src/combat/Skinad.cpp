/*
 * Sets up a body part once at start: it finds the game manager, records the starting layer,
 * colours the sprite and looks up the two trunk objects of its fighter by name.
 */
#include "combat/Skinad.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void skinad::OnStart() {
    if (!source)
        if (GameObject* cam = Find("Main Camera")) source = cam->get<SoundPlayer>();
    gManag = SkinChoose = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    layer = gameObject().layer();
    if (auto* sprite = gameObject().get<Sprite>()) {
        GameManager* gm = SkinChoose.get();
        // AiPart counts only together with Player1. Without a manager the sprite keeps its colour,
        // except for the black opponent part, which needs none.
        if (!Player1) {
            if (gm) sprite->color = gm->skinColor;
        } else if (AiPart) {
            sprite->color = Color::Black();
        } else if (gm) {
            sprite->color = gm->skinColor2;
        }
    }
    Corps1 = Find(Player1 ? "Corps d" : "Corps");
    Corps2 = Find(Player1 ? "Corps 2 d" : "Corps 2");
}

void skinad::Describe(TypeBuilder<skinad>& t) {
    t.field("Player1", &skinad::Player1, "a part of the second fighter (skinColor2)")
        .field("AiPart", &skinad::AiPart, "a part of a survival opponent (black)")
        .field("source", &skinad::source);
}

}  // namespace game
