/*
 * Lifts the body through its feet: a ground contact arms a timed upward push, and the physics tick
 * then moves `rg` by `jump` until the counter runs out or a contact ends. Each ground contact also
 * refills `ColTime` on the movement controller, which is how that class knows the fighter stands
 * or stood a moment ago.
 */
#include "fighter/Pied.hpp"

#include "engine/core/World.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Pied::PhysicsTick() {
    if (haut)
        if (RigidBody* body = rg.get())
            body->movePosition(body->position() + jump * Clock::kTickPeriod);
    // The count runs even when no push is active; only a new ground contact rewinds it.
    TimeControll += 1;
    if (TimeControll > 100) haut = false;
}

void Pied::ContactBegin(const Contact& c) {
    const std::string& tag = c.otherTag();
    if (tag == tag::kGround) {
        TimeControll = 0;
        jump.y = puissanceJump + 5.5f;
        haut = true;
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
    } else if (tag == tag::kBouncyGround) {
        // Starting at 85 leaves 16 pushes before the count passes 100, against 101 on ordinary
        // ground: a short, strong kick.
        TimeControll = 85;
        jump.y = 25;
        haut = true;
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
    }
}

void Pied::ContactEnd(const Contact& c) {
    // Losing touch with anything stops the push, whatever its tag; the tag matters only for
    // refilling `ColTime`.
    haut = false;
    const std::string& tag = c.otherTag();
    if (tag == tag::kGround || tag == tag::kBouncyGround)
        if (PlayerDirection* d = DirectionJoueur.get()) d->ColTime = 100;
}

void Pied::Describe(TypeBuilder<Pied>& t) {
    t.field("rg", &Pied::rg, "the body part the foot pushes up")
        .field("jump", &Pied::jump, "push velocity; x authored, y set at each ground contact")
        .field("puissanceJump", &Pied::puissanceJump, "push strength on ordinary ground")
        .field("DirectionJoueur", &Pied::DirectionJoueur, "the fighter's movement controller");
}

}  // namespace game
