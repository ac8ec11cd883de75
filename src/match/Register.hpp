/*
 * Declares the one call that registers the match behaviours' types.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterMatchTypes(sf::TypeRegistry& r);
}  // namespace game
