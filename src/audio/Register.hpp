/*
 * Declares the call that adds the audio behaviours to a registry.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace game {
void RegisterAudioTypes(sf::TypeRegistry& r);
}  // namespace game
