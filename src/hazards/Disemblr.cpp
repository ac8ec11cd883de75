/*
 * Paralyses a figure for a set time by freezing the rotation of its bodies. An overlap that passes
 * the filters stores the figure, stiffens it and schedules `ElectricChange`, which loosens the
 * same figure later. `Eletric` is set in between and turns further overlaps away, so `ParentStick`
 * cannot change before the release.
 */
#include "hazards/Disemblr.hpp"

#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "hazards/FigureParts.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

// Called at start and at each enabling; a source already found is kept.
void disemblr::takeSource() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void disemblr::OverlapBegin(const Overlap& o) {
    if (Eletric || !o.other) return;
    if (Zone && o.collider != Zone.get()) return;
    int own = gameObject().layer(), other = o.otherLayer();
    // Only a weapon of one colour against a body of the other counts, so a fighter's own shot does
    // not stiffen it.
    if (!((own == layer::kBlueWeapon && other == layer::kRedBody) ||
          (own == layer::kRedWeapon && other == layer::kBlueBody)))
        return;
    // The overlapped part must have a parent, which is taken as the whole figure. Without one the
    // shot returns before `Eletric` is set and can still hit.
    GameObject* figure = o.other->parent();
    if (!figure) return;
    ParentStick = figure;
    if (GameObject* e = EffetLier.get()) {
        e->setPosition(o.other->position());  // the look shows on the figure it paralyses
        e->setActive(true);
    }
    // Rotation frozen on top of what each body had: a body held in place stays held.
    auto stiffen = [](RigidBody& rb) {
        // Parts carrying something teleportable are left out here and in the release alike.
        if (CarriesTeleportable(rb.gameObject())) return;
        if (rb.constraints() == Constraints::None) rb.setConstraints(Constraints::FreezeRotation);
    };
    ForEachInTree<RigidBody>(*figure, stiffen);
    Eletric = true;
    Invoke("ElectricChange", TimeParalyse);
    if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbility, 1);
    EmitHazard(world(), EventKind::Paralysis, FighterSide(*o.other, EventSide::Arena),
               gameObject().name.c_str(), o.other->position().xy());
}

void disemblr::ElectricChange() {
    // The figure may be gone by now; the flag is cleared even then, so that the shot can paralyse
    // again.
    if (GameObject* figure = ParentStick.get()) {
        // Only the rotation freeze goes; a body frozen in place keeps its freeze.
        auto loosen = [](RigidBody& rb) {
            if (CarriesTeleportable(rb.gameObject())) return;
            if (rb.constraints() == Constraints::FreezeRotation)
                rb.setConstraints(Constraints::None);
        };
        ForEachInTree<RigidBody>(*figure, loosen);
    }
    Eletric = false;
}

void disemblr::Describe(TypeBuilder<disemblr>& t) {
    t.field("EffetLier", &disemblr::EffetLier, "look of the paralysis, shown at a hit")
        .field("source", &disemblr::source)
        .field("PowerAbility", &disemblr::PowerAbility, "sound of a paralysis")
        .field("TimeParalyse", &disemblr::TimeParalyse, "seconds of paralysis")
        .field("Zone", &disemblr::Zone, "when set, the only collider whose overlaps count")
        .method("ElectricChange", &disemblr::ElectricChange);
}

}  // namespace game
