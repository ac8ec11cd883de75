/*
 * The lift is in world space, so even a rotated pad climbs straight up while placement ticks
 * remain.
 */
#include "hazards/PropulseurPosition.hpp"

#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void PropulseurPosition::OverlapStay(const Overlap& o) {
    if (time <= 0) return;
    const std::string& t = o.otherTag();
    if (t != tag::kGround && t != tag::kBouncyGround) return;
    gameObject().translate({0, 0.5f, 0}, Space::World);
}

}  // namespace game
