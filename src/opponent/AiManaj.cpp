/*
 * Turns an avoidance request into a stick direction, written to the brain's PlayerDirection when
 * there is one, then has the brain start its avoidance wait.
 */
#include "opponent/AiManaj.hpp"

namespace game {

void AiManaj::OnAvoidDanger(Vec2 direction) {
    if (!launch) return;  // the first half second of a round
    AiDirection* brain = playerJaune.get();
    if (!brain) return;
    if (PlayerDirection* pd = brain->Playdir.get()) pd->direction = direction;
    brain->WaitForAvoid();
}

void AiManaj::Describe(TypeBuilder<AiManaj>& t) {
    t.field("playerJaune", &AiManaj::playerJaune, "the fighter's brain")
        .method("launcht", &AiManaj::launcht);
}

}  // namespace game
