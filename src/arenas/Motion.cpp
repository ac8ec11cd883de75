/*
 * Chooses between two ways to apply a relative move or turn, depending on whether the object has a
 * live kinematic body.
 */
#include "arenas/Motion.hpp"

#include "engine/physics/Physics.hpp"

namespace game {

namespace {
// Returns null for a missing body, one without its b2 counterpart, or one of another type; callers
// then change the transform directly.
sf::RigidBody* Driven(sf::GameObject& o) {
    auto* rb = o.get<sf::RigidBody>();
    return rb && rb->b2() && rb->type() == sf::BodyType::Kinematic ? rb : nullptr;
}
}  // namespace

void MoveBy(sf::GameObject& o, sf::Vec2 delta) {
    if (sf::RigidBody* rb = Driven(o)) {
        rb->movePosition(rb->position() + delta);
        return;
    }
    sf::Vec3 p = o.position();
    o.setPosition({p.x + delta.x, p.y + delta.y, p.z});
}

void TurnBy(sf::GameObject& o, float deg) {
    if (sf::RigidBody* rb = Driven(o)) {
        rb->moveRotation(rb->rotation() + deg);
        return;
    }
    o.rotate(deg);
}

}  // namespace game
