/*
 * Drops stick figures out of the arena: entering the field disables their colliders, stiffens
 * their bodies and puts them on a watch list. The physics tick follows each listed figure and sets
 * its life to 0 once it has fallen far enough or its time is up. A figure on the list is ignored
 * by further overlaps.
 */
#include "hazards/Electricity.hpp"

#include <cmath>

#include "combat/CharHP.hpp"
#include "combat/HitReport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "fighter/Pied.hpp"
#include "hazards/FigureParts.hpp"

namespace game {

void electricity::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void electricity::OverlapBegin(const Overlap& o) {
    if (!o.other) return;
    GameObject* figure = o.other->parent();
    // Only stick figures: a loose arena piece must not switch its arena off.
    if (!figure || !figure->get<CharHP>()) return;
    // Several parts entering in one step: the figure is dropped once.
    for (auto& d : dropped_)
        if (d.figure.get() == figure) return;
    ParentStick = figure;
    // Decided by the part that entered: if it carries something teleportable, the figure keeps its
    // colliders and is not watched, but its bodies are still stiffened.
    bool exempt = CarriesTeleportable(*o.other);
    auto drop = [&](Collider& c) {
        if (!exempt) c.setEnabled(false);
        LogInfo("transparent");
    };
    ForEachInTree<Collider>(*figure, drop);
    int stiffened = 0;
    auto stiffen = [&](RigidBody& rb) {
        GameObject& part = rb.gameObject();
        if (CarriesTeleportable(part)) return;
        // An active foot push would go on moving the body upward against the fall.
        if (auto* foot = part.get<Pied>()) foot->haut = false;
        // Replaces whatever constraints the body had, so one that was held in place can fall too.
        rb.setConstraints(Constraints::FreezeRotation);
        ++stiffened;
    };
    ForEachInTree<RigidBody>(*figure, stiffen);
    // One crack per figure: the same clip started on every body at once only clips.
    if (stiffened > 0)
        if (SoundPlayer* s = source.get()) s->playOneShot(PowerAbility1, 1);
    if (!exempt) watch(figure);
    EmitHazard(world(), EventKind::Paralysis, FighterSide(*o.other, EventSide::Arena),
               gameObject().name.c_str(), o.other->position().xy());
}

// Takes the first slot without a live figure. There are four; when all are taken, the figure is
// not added.
void electricity::watch(GameObject* figure) {
    for (auto& d : dropped_)
        if (d.figure.get() == figure) return;
    for (auto& d : dropped_)
        if (!d.figure.get()) {
            d.figure = figure;
            d.ticks = 0;
            return;
        }
}

void electricity::PhysicsTick() {
    // Rounding keeps a quotient just below a whole number from losing a tick. With a tick of 0.02
    // s, for example, 3 s give 150 ticks.
    const auto limit = static_cast<int32_t>(std::lround(DropTime / Clock::kTickPeriod));
    for (auto& d : dropped_) {
        GameObject* figure = d.figure.get();
        if (!figure) continue;
        auto* hp = figure->get<CharHP>();
        RigidBody* torso = hp ? hp->corps.get() : nullptr;
        // Without life or torso there is nothing to follow, so the slot is freed and no life is
        // changed.
        if (!torso) {
            d.figure = nullptr;
            continue;
        }
        if (torso->position().y < FallLimit || ++d.ticks >= limit) {
            // Life is only ever lowered here; a figure already at 0 or below keeps its value. The
            // slot is freed either way.
            if (hp->Hp > 0) hp->Hp = 0;
            d.figure = nullptr;
        }
    }
}

void electricity::Describe(TypeBuilder<electricity>& t) {
    t.field("source", &electricity::source)
        .field("PowerAbility1", &electricity::PowerAbility1, "crack of a figure caught")
        .field("FallLimit", &electricity::FallLimit,
               "world height below which a figure the field dropped is dead")
        .field("DropTime", &electricity::DropTime,
               "seconds after which a figure the field dropped is dead wherever it is");
}

}  // namespace game
