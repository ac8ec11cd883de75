/*
 * Declares the function that registers the menu's behaviour types.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterMenuTypes(sf::TypeRegistry& r);
}  // namespace game
