/*
 * Hands each contact the handle begins to its axe, as a shock wave at the handle's position.
 */
#include "weapons/MacheElec.hpp"

#include "weapons/DoubleAxe.hpp"

namespace game {

void macheElec::ContactBegin(const Contact&) {
    if (DoubleAxe* a = axe.get()) a->sendShockWave(gameObject().position().xy());
}

void macheElec::Describe(TypeBuilder<macheElec>& t) {
    t.field("axe", &macheElec::axe, "the battle axe this handle belongs to");
}

}  // namespace game
