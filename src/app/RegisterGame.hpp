#pragma once

namespace app {
// Registers every behaviour type of the game (once per process).
void RegisterGameTypes();
}  // namespace app
