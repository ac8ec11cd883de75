#pragma once

#include <string>

#include "app/Options.hpp"

namespace app {
// Runs the game with no window; returns the process exit code.
int RunHeadless(const Options& o, const std::string& argv0);
}  // namespace app
