/*
 * Steps the scale up or down by a fixed amount each physics tick and reverses once a limit is
 * passed. OnStart must run first, as it derives the limits and the step's base from the authored x
 * scale.
 */
#include "arenas/Makeview.hpp"

namespace game {

void makeview::OnStart() {
    taille = normaltaille = gameObject().localScale().x;
    Maxtaille = taille * 1.1f;
    Mintaille = taille / 1.1f;
}

void makeview::PhysicsTick() {
    float y = newButtonGrwo ? taille * 0.5f + 0.1f : taille;
    gameObject().setLocalScale({taille, y, taille});
    // A rest size of 1.5 gives steps of 0.01 between about 1.364 and 1.65.
    float step = normaltaille / 150;
    if (grow) {
        taille += step;
        if (taille > Maxtaille) grow = false;
    } else {
        taille -= step;
        if (taille < Mintaille) grow = true;
    }
}

void makeview::Describe(TypeBuilder<makeview>& t) {
    t.field("taille", &makeview::taille, "current scale")
        .field("normaltaille", &makeview::normaltaille, "rest scale")
        .field("Maxtaille", &makeview::Maxtaille, "top scale")
        .field("Mintaille", &makeview::Mintaille, "bottom scale")
        .field("grow", &makeview::grow, "growing")
        .field("newButtonGrwo", &makeview::newButtonGrwo, "flatten the y scale");
}

}  // namespace game
