// stickfray: the game in a window, or headless for tests, benchmarks and computer matches.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Headless.hpp"
#include "app/Options.hpp"
#include "app/RegisterGame.hpp"
#include "app/Window.hpp"

#ifndef SF_VERSION
#define SF_VERSION "0.1.0"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::ParseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return 2;
    }
    if (opts->help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (opts->version) {
        std::cout << "stickfray " << SF_VERSION << "\n";
        return 0;
    }
    app::RegisterGameTypes();
    std::string argv0 = argc > 0 ? argv[0] : "stickfray";
    if (opts->headless) return app::RunHeadless(*opts, argv0);
    return app::RunWindow(*opts, argv0);
}
