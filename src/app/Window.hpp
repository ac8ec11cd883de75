#pragma once

#include <string>

#include "app/Options.hpp"

namespace app {
// Runs the game in a window; returns the process exit code.
int RunWindow(const Options& o);
}  // namespace app
