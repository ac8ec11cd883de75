/*
 * Declares the one call that registers the fighter's behaviour types.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterFighterTypes(sf::TypeRegistry& r);
}  // namespace game
