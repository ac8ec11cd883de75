/*
 * Declares the call that adds the effect types to a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterEffectsTypes(sf::TypeRegistry& r);
}  // namespace game
