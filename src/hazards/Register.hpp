/*
 * Declares the single entry point that registers the hazard behaviours.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterHazardTypes(sf::TypeRegistry& r);
}  // namespace game
