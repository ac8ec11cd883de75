// stickfray: the game in a window, or headless for tests, benchmarks and computer matches.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/BuildInfo.hpp"
#include "app/DataCheckRun.hpp"
#include "app/Headless.hpp"
#include "app/Options.hpp"
#include "app/RegisterGame.hpp"
#include "app/Window.hpp"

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
        std::cout << "stickfray " << app::kBuildVersion;
        if (*app::kBuildCommit)
            std::cout << " (commit " << app::kBuildCommit << ")\n";
        else
            std::cout << " (built without git: commit unknown)\n";
        return 0;
    }
    app::RegisterGameTypes();
    if (opts->checkData) return app::RunDataCheck(*opts);
    if (opts->headless) {
#ifdef SIGPIPE
        // A reader that leaves early (`| head`) must not end the run before its picture and
        // files are written: the lost lines are reported when it ends.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        return app::RunHeadless(*opts);
    }
    return app::RunWindow(*opts);
}
