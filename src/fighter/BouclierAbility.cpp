/*
 * Grows a bubble tick by tick from its base scale until it is full or a weapon hit ends the growth
 * for good; enabling it again restarts the cycle.
 */
#include "fighter/BouclierAbility.hpp"

#include "state/LayersAndTags.hpp"

namespace game {

void BouclierAbility::OnEnable() {
    size = baseSize;
    applyScale();
    attackedShield = false;
    reachMaxSize = false;
}

void BouclierAbility::PhysicsTick() {
    if (size < sizeMax && !attackedShield) {
        size += growFactor;
        applyScale();
    }
    // With sizeMax 6, hits count once size passes about 5, and still count after they shrink it.
    if (size > sizeMax / 1.2f) reachMaxSize = true;
}

void BouclierAbility::ContactBegin(const Contact& c) {
    if (c.otherTag() != tag::kWeapon || !reachMaxSize) return;
    attackedShield = true;
    if (size > 0) {
        size -= 1;
        applyScale();
    }
}

void BouclierAbility::Describe(TypeBuilder<BouclierAbility>& t) {
    t.field("sizeMax", &BouclierAbility::sizeMax, "scale the bubble grows to")
        .field("growFactor", &BouclierAbility::growFactor, "growth of the scale per tick");
}

}  // namespace game
