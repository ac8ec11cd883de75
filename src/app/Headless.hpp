#pragma once

#include <iostream>
#include <string>

#include "app/Options.hpp"

namespace app {
// Runs the game with no window, printing JSON lines to `out` (errors go to stderr); returns
// the process exit code.
int RunHeadless(const Options& o, std::ostream& out = std::cout);
}  // namespace app
