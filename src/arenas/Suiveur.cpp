/*
 * Picks a target by name at start, then moves by a velocity proportional to the remaining gap, so
 * it slows as it gets near. With no target it stays where it is.
 */
#include "arenas/Suiveur.hpp"

#include "engine/core/World.hpp"

namespace game {

void suiveur::OnStart() {
    if (prefDev) return;
    if (Player1) {
        // If this head is not found the authored target stays, whereas the other branch overwrites
        // it with whatever the search returns.
        if (GameObject* head = Find("Tete (3)")) Joueur = head;
    } else {
        Joueur = Find("Tete");
    }
}

void suiveur::PhysicsTick() {
    GameObject* target = Joueur.get();
    if (!target) return;
    Vec2 t = target->position().xy(), own = gameObject().position().xy();
    xpos = speed * (t.x - own.x);
    // delay is a height, not a time. With speed 2 and a gap of 5 the velocity is 10 units per
    // second.
    ypos = speed * (delay + t.y - own.y);
    gameObject().translate({xpos * Clock::kTickPeriod, 0, 0}, Space::World);
    gameObject().translate({0, ypos * Clock::kTickPeriod, 0}, Space::World);
}

void suiveur::Describe(TypeBuilder<suiveur>& t) {
    t.field("Joueur", &suiveur::Joueur, "what to follow")
        .field("xpos", &suiveur::xpos, "last horizontal speed")
        .field("ypos", &suiveur::ypos, "last vertical speed")
        .field("delay", &suiveur::delay, "height of the followed point above the target")
        .field("speed", &suiveur::speed, "share of the gap closed per second")
        .field("Player1", &suiveur::Player1, "follow the red fighter's head (\"Tete (3)\")")
        .field("prefDev", &suiveur::prefDev, "keep the authored target");
}

}  // namespace game
