/*
 * Drops the plate by a random whole number of units, also shifting it 30 along z.
 */
#include "arenas/Plate.hpp"

#include "engine/core/World.hpp"

namespace game {

void plate::Dep() {
    int r = world().random().rangeInt(-10, -8);
    gameObject().translate({0, static_cast<float>(r), 30}, Space::World);
    gameObject().setRotation(gameObject().rotation() + 45);
}

}  // namespace game
