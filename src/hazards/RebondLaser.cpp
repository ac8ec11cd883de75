/*
 * References are looked up at start and again on each enable, and a contact then uses the sound
 * player if one was found.
 */
#include "hazards/RebondLaser.hpp"

#include "engine/core/World.hpp"
#include "state/GameManager.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void rebondLaser::takeReferences() {
    // A source that is already set is kept; the manager below is looked up afresh each time.
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    Manager = Find("GameManager");
    gManag = Manager ? Manager->get<GameManager>() : nullptr;
}

void rebondLaser::ContactBegin(const Contact& c) {
    int l = c.otherLayer();
    if (l != layer::kArena && l != layer::kLaserWall) return;
    if (SoundPlayer* s = source.get()) s->playOneShot(ColisionSound, 1);
}

void rebondLaser::Describe(TypeBuilder<rebondLaser>& t) {
    t.field("source", &rebondLaser::source)
        .field("ColisionSound", &rebondLaser::ColisionSound, "sound of an impact");
}

}  // namespace game
