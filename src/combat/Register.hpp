/*
 * Declares the one call that adds the combat types to a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterCombatTypes(sf::TypeRegistry& r);
}  // namespace game
