/*
 * Declares the single call that adds the arena behaviours to a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterArenaTypes(sf::TypeRegistry& r);
}  // namespace game
