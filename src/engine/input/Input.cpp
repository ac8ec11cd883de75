// Placeholder until the touch tracking lands.
#include "engine/input/Input.hpp"

namespace sf {
void Input::beginFrame() {}
void Input::beginTick() {}
}  // namespace sf
