/*
 * Declares the call that enters the weapon types into a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterWeaponTypes(sf::TypeRegistry& r);
}  // namespace game
