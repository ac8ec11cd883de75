/*
 * Declares the function that adds the state types to a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterStateTypes(sf::TypeRegistry& r);
}  // namespace game
