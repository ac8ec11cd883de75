/*
 * Alternates between armed and paused, with time as the switch. An accepted touch goes to hurt,
 * which takes life, sets time to DefaultTime and enables the behaviour so that PhysicsTick counts
 * the pause down. When it runs out, enabscript turns the colliders on and disables the behaviour,
 * which ends the ticking until the next hurt. The enabled flag therefore means that a pause is
 * being counted, not that the zone is dangerous.
 */
#include "combat/ColisionAera.hpp"

#include "combat/CharHP.hpp"
#include "combat/CollisionWeapon.hpp"
#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

// May run many times, since hurt enables the behaviour again at each pause; it looks up only what
// is still unset.
void ColisionAera::arm() {
    if (!GameManag) {
        GameManag = GameManager::instance(world());
        if (GameManager* gm = GameManag.get())
            if (gm->Survival && gm->TwoPlayerSurvival && ContactBlue) {
                // Both humans are blue in two-player survival: the zone hurts the opponents.
                ContactBlue = false;
                ContactRed = true;
            }
    }
    if (Sound && !source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void ColisionAera::setColliders(bool on) {
    // Straight over the components: a zone re-arms during play and must not allocate.
    for (const auto& comp : gameObject().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) c->setEnabled(on);
}

void ColisionAera::enabscript() {
    setEnabled(false);
    setColliders(true);
}

// With DefaultTime 30 the count reaches 0 on the 30th tick, and the 31st calls enabscript.
void ColisionAera::PhysicsTick() {
    if (time <= 0)
        enabscript();
    else
        time -= 1;
}

// Each flag shuts out the opposite side: ContactRed refuses blue bodies and ContactBlue refuses
// red ones. With neither set both sides are hurt, with both set neither is. Pass-through parts
// ignore the flags but need an overlap and perceInvicible.
bool ColisionAera::accepts(int layer, bool overlap) const {
    if (time > 0) return false;
    return (layer == layer::kBlueBody && !ContactRed) ||
           (layer == layer::kRedBody && !ContactBlue) ||
           (overlap && perceInvicible && layer == layer::kPassThrough);
}

void ColisionAera::hurt(GameObject* part, const std::string& tag) {
    if (Sound) {
        int k = world().random().rangeInt(0, 2);
        if (SoundPlayer* s = source.get())
            s->playOneShot(k == 0 ? ColSound1 : k == 1 ? ColSound2 : ColSound3, 0.3f);
    }
    if (GameObject* parent = part->parent())
        if (auto* hp = parent->get<CharHP>()) {
            // A tag without a zone factor costs no life, yet the sound and the pause still happen.
            float taken = ZoneDamage(tag, DAMAGE);
            // Read before the subtraction, so the killing hit is reported and later hits on a dead
            // fighter are not.
            bool alive = hp->Hp > 0;
            hp->Hp -= taken;
            if (alive && GameEvents::Of(world()))
                ReportHit(world(),
                          FighterSide(gameObject(), ContactBlue  ? EventSide::Red
                                                    : ContactRed ? EventSide::Blue
                                                                 : EventSide::Unknown),
                          *part, taken);
        }
    time = DefaultTime;
    setEnabled(true);
}

void ColisionAera::OverlapBegin(const Overlap& o) {
    if (!accepts(o.otherLayer(), true)) return;
    hurt(o.other, o.otherTag());
    // The colliders stay off until enabscript restores them at the end of the pause.
    if (!RemoveCollider) setColliders(false);
}

// A solid contact leaves the colliders on, so here the running time alone holds back further
// hurts.
void ColisionAera::ContactBegin(const Contact& c) {
    if (!accepts(c.otherLayer(), false)) return;
    hurt(c.other, c.otherTag());
}

void ColisionAera::Describe(TypeBuilder<ColisionAera>& t) {
    t.field("DAMAGE", &ColisionAera::DAMAGE,
            "life taken per accepted contact before the zone factor")
        .field("time", &ColisionAera::time)
        .field("DefaultTime", &ColisionAera::DefaultTime, "pause after a hurt, ticks")
        .field("ContactBlue", &ColisionAera::ContactBlue, "hurts only blue parts")
        .field("ContactRed", &ColisionAera::ContactRed, "hurts only red parts")
        .field("perceInvicible", &ColisionAera::perceInvicible,
               "an overlap also hurts pass-through parts")
        .field("RemoveCollider", &ColisionAera::RemoveCollider,
               "keep the collider on during the pause")
        .field("Sound", &ColisionAera::Sound)
        .field("source", &ColisionAera::source)
        .field("ColSound1", &ColisionAera::ColSound1)
        .field("ColSound2", &ColisionAera::ColSound2)
        .field("ColSound3", &ColisionAera::ColSound3)
        .method("enabscript", &ColisionAera::enabscript);
}

}  // namespace game
