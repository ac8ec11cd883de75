// The engine's own types: its components (bodies, colliders, joints, fields, drawables, sound
// players) and its interface behaviours, registered in the process-wide type table.
#pragma once

#include "engine/core/Types.hpp"

namespace sf {

// Safe to call more than once. The order of the component slots here is the order in which
// an object's components are added when it is built from data.
void RegisterEngineTypes(TypeRegistry& r);

}  // namespace sf
