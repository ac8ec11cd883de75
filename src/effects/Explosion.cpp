/*
 * Grows blasts by setting a uniform scale on each physics tick. An explosion reports itself when
 * enabled and grows by one unit per tick until its first touch with a fighter's layer, which holds
 * its size for a while. An explosionHitBox grows by its own step without stopping and goes back to
 * its start scale through reset().
 */
#include "effects/Explosion.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"
#include "state/GameManager.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void explosion::OnEnable() {
    EmitExplosion(world(), EventSide::Unknown, gameObject().name.c_str(),
                  gameObject().position().xy());
}

void explosion::PhysicsTick() {
    // A touch sets 200, which 199 ticks count down to 1 while the scale holds; growth resumes on
    // the 200th tick.
    if (timeToReset < 2) {
        gameObject().setLocalScale({taille, taille, taille});
        taille += 1;
    } else {
        timeToReset -= 1;
    }
}

void explosion::OverlapBegin(const Overlap& o) {
    int l = o.otherLayer();
    // Overlaps also accept the pass-through layer, which solid contacts below do not.
    if (!STOP && (l == layer::kBlueBody || l == layer::kRedBody || l == layer::kPassThrough)) {
        STOP = true;
        timeToReset = 200;
    }
}

void explosion::ContactBegin(const Contact& c) {
    int l = c.otherLayer();
    if (!STOP && (l == layer::kBlueBody || l == layer::kRedBody)) {
        STOP = true;
        timeToReset = 200;
    }
}

void explosionHitBox::reset() {
    taille = tailleFixe;
    gameObject().setLocalScale({taille, taille, taille});
}

void explosionHitBox::PhysicsTick() {
    // Scale first, then grow, so the start size is seen for one tick: 2 with a step of 0.5 gives
    // 2, 2.5, 3.
    gameObject().setLocalScale({taille, taille, taille});
    taille += Inc;
}

}  // namespace game
