/*
 * Wears a block down by weapon contacts: `Hp` serves as strength, brightness and hit volume at
 * once. A break reports the event, shows the splinters, plays the sound and hides the block, and
 * hiding it resets the strength for its next appearance.
 */
#include "hazards/BlockDes.hpp"

#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "hazards/FigureParts.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void BlockDes::OnStart() {
    Hp = 1;
    if (Block && !source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void BlockDes::ContactBegin(const Contact& c) {
    if (c.otherTag() != tag::kWeapon) return;
    // From 1, sixteen hits leave 0.04 and the seventeenth breaks the block.
    Hp -= 0.06f;
    if (Hp <= 0) {
        EmitHazard(world(), EventKind::Break, EventSide::Arena, HazardName(gameObject()),
                   gameObject().position().xy());
        if (GameObject* e = Eclats.get()) {
            // Off and on again, so splinters still showing from an earlier break start anew at the
            // new place.
            e->setActive(false);
            e->setPosition(gameObject().position());
            e->setActive(true);
        }
        // `OnStart` looks for the player only when `Block` is set, but the break sound is wanted
        // either way.
        if (!source)
            if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
        if (SoundPlayer* s = source.get()) s->playOneShot(CoupCasse, 1);
        gameObject().setActive(false);
        // Hiding the block has already reset it through `OnDisable`; going on would add a hit
        // sound to the break.
        return;
    }
    if (Sprite* s = AppBlock.get()) s->color = Color(Hp, Hp, Hp, 1);
    if (!Block) return;
    // The number is drawn even without a sound player, so missing audio does not shift the world's
    // random sequence.
    int k = world().random().rangeInt(0, 2);
    if (SoundPlayer* s = source.get())
        s->playOneShot(k == 0 ? CoupArme1 : k == 1 ? CoupArme2 : CoupArme3, Hp);
}

void BlockDes::OnDisable() {
    Hp = 1;
    if (Sprite* s = AppBlock.get()) s->color = Color::White();
}

void BlockDes::Describe(TypeBuilder<BlockDes>& t) {
    t.field("AppBlock", &BlockDes::AppBlock, "the block's look, darkened as it weakens")
        .field("source", &BlockDes::source)
        .field("CoupArme1", &BlockDes::CoupArme1)
        .field("CoupArme2", &BlockDes::CoupArme2)
        .field("CoupArme3", &BlockDes::CoupArme3)
        .field("Block", &BlockDes::Block, "play a hit sound at each weapon hit")
        .field("Eclats", &BlockDes::Eclats, "splinters shown where it breaks")
        .field("CoupCasse", &BlockDes::CoupCasse, "sound of the break");
}

}  // namespace game
