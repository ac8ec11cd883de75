/*
 * A contact only sets Etat and the tint; the physics tick does the counting and swaps the mine for
 * its blast. Start, enable and disable all go through the same reset, so a mine shown again begins
 * untriggered and white.
 */
#include "hazards/Trap.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "hazards/FigureParts.hpp"
#include "state/GameEvents.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Trap::takeSource() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void Trap::tint(const Color& c) {
    if (GameObject* p = piege.get())
        if (auto* s = p->get<Sprite>()) s->color = c;
}

void Trap::reset() {
    timeDisapear = 0;
    Etat = false;
    tint(Color::White());
}

void Trap::OnStart() {
    takeSource();
    reset();
}

void Trap::ContactBegin(const Contact& c) {
    int l = c.otherLayer();
    if (!layer::IsFighterBody(l) && c.otherTag() != tag::kWeapon) return;
    // Looked up again here in case no player was found at start.
    takeSource();
    if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbility, 0.2f);
    // Another contact while armed repeats the sound but leaves timeDisapear alone, so the blast is
    // not delayed.
    Etat = true;
    tint(ColorGrenade);
}

void Trap::PhysicsTick() {
    if (!Etat) return;
    timeDisapear += 1;
    // The count reaches 1 and 2 without effect; the third tick sets off the blast.
    if (timeDisapear <= 2) return;
    timeDisapear = 0;
    Vec3 at = gameObject().position();
    EmitExplosion(world(), EventSide::Arena, HazardName(gameObject()), at.xy());
    gameObject().setActive(false);
    if (GameObject* e = Explose.get()) {
        e->setPosition(at);
        e->setActive(true);
    }
}

void Trap::Describe(TypeBuilder<Trap>& t) {
    t.field("piege", &Trap::piege, "the visible mine, tinted when triggered")
        .field("ColorGrenade", &Trap::ColorGrenade, "tint of a triggered mine")
        .field("Explose", &Trap::Explose, "the blast shown where the mine lay")
        .field("source", &Trap::source)
        .field("PowerAbility", &Trap::PowerAbility, "sound of the trigger");
}

}  // namespace game
