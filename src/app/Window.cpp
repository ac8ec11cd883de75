#include "app/Window.hpp"

#include <cstdio>

namespace app {

int RunWindow(const Options&, const std::string&) {
    std::fprintf(stderr, "stickfray: the window is not available in this build; use --headless\n");
    return 1;
}

}  // namespace app
