/*
 * Counts bumps against bodies until the part is moved to the pass-through layer, then counts ticks
 * until it goes back. The component's enabled state is the timer switch: off while bumps add up,
 * on while the count runs down. Weapon contacts are handled apart and add stun to the fighter's
 * trunk parts.
 */
#include "combat/TraverseCol.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Equilibre.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void TraverseCol::OnStart() {
    if (GameObject* cam = Find("Main Camera")) source = cam->get<SoundPlayer>();
    gManag = SkinChoose = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    layer = gameObject().layer();
    if (auto* sprite = gameObject().get<Sprite>()) {
        GameManager* gm = SkinChoose.get();
        if (Player1 && AiPart)
            sprite->color = Color::Black();
        else if (gm)
            sprite->color = Player1 ? gm->skinColor2 : gm->skinColor;
    }
    if (!AiPart) {
        Corps1 = Find(Player1 ? "Corps d" : "Corps");
        Corps2 = Find(Player1 ? "Corps 2 d" : "Corps 2");
    }
    setEnabled(false);
}

void TraverseCol::ContactBegin(const Contact& c) {
    int l = c.otherLayer();
    if (l == layer::kBlueBody || l == layer::kRedBody) {
        // Bumps do not fade while the component is off: 20, 40, 60, 80, so the fourth passes 70
        // and starts a countdown of 80 ticks. Later bumps lengthen it by 20 each.
        invincib += 20;
        if (invincib >= 70) {
            gameObject().setLayer(layer::kPassThrough);
            setEnabled(true);
        }
    }
    if (c.otherTag() == tag::kWeapon) {
        float s = c.relativeVelocity.sqrMagnitude();
        // Grows with squared speed: speed 29 gives 841 / 29 + 136 = 165. The cap of 340 holds per
        // contact; the sum over contacts has no limit here.
        float stun = std::min(s / 29 + 136, 340.0f);
        for (GameObject* part : {Corps1.get(), Corps2.get()})
            if (part)
                if (auto* e = part->get<Equilibre>()) {
                    e->stun += stun;
                    equil = e;
                }
    }
}

void TraverseCol::PhysicsTick() {
    if (invincib < 0) return;
    invincib -= 1;
    if (invincib == 0) {
        setEnabled(false);
        GameManager* gm = gManag.get();
        // Opponent parts return to 11 and, in two-player survival, the others to 8, whatever layer
        // they started on.
        int restore = AiPart ? 11 : (gm && gm->TwoPlayerSurvival) ? 8 : layer;
        gameObject().setLayer(restore);
    }
}

void TraverseCol::Describe(TypeBuilder<TraverseCol>& t) {
    t.field("Player1", &TraverseCol::Player1, "part of the red fighter (\"Corps d\", skinColor2)")
        .field("AiPart", &TraverseCol::AiPart, "part of a survival opponent");
}

}  // namespace game
