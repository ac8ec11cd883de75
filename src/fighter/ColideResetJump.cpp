/*
 * Spends itself on the first overlap from either accepted layer, then enlarges the rigid bodies
 * under the toucher's parent, or under the toucher if it has none.
 */
#include "fighter/ColideResetJump.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void ColideResetJump::OverlapBegin(const Overlap& o) {
    int layer = o.otherLayer();
    if ((layer != layer::kBlueWeapon && layer != layer::kRedBody) || !mutation) return;
    mutation = false;
    Stickman = o.other;
    gameObject().setActive(false);
    GameObject* group = o.other->parent() ? o.other->parent() : o.other;
    for (RigidBody* rb : group->getInChildren<RigidBody>(true)) {
        Vec3 s = rb->gameObject().localScale();
        // A scale of 0.5 becomes 0.65 in x and y; z is written as 0.
        rb->gameObject().setLocalScale({1.3f * s.x, 1.3f * s.y, 0});
    }
}

void ColideResetJump::Describe(TypeBuilder<ColideResetJump>& t) {
    t.field("mutation", &ColideResetJump::mutation, "the pick-up is still available");
}

}  // namespace game
