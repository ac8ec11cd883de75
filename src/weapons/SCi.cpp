/*
 * Multiplies the local y scale of the parts below the saw, first by 5 and later by 1/5, so the
 * length returns.
 */
#include "weapons/SCi.hpp"

namespace game {

namespace {
void Stretch(GameObject& o, float f) {
    for (GameObject* c : o.children()) {
        // A skipped child's own children are still scaled.
        if (!c->get<SCi>()) {
            Vec3 s = c->localScale();
            c->setLocalScale({s.x, s.y * f, s.z});
        }
        Stretch(*c, f);
    }
}
}  // namespace

void SCi::stretch(float f) {
    Stretch(gameObject(), f);
}

void SCi::Describe(TypeBuilder<SCi>& t) {
    DescribeCommon(t, Names{});
    t.field("Bras", &SCi::Bras, "the arm: the steering force goes here");
}

}  // namespace game
