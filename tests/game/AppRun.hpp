// Runs the program's headless mode in-process and collects what it prints.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/Headless.hpp"
#include "app/Options.hpp"
#include "app/RegisterGame.hpp"
#include "engine/core/Log.hpp"

namespace game::test {

struct AppRun {
    int code = -1;
    std::string error;  // a refused command line
    std::vector<std::string> lines;
    std::string text;
};

inline AppRun RunApp(const std::vector<std::string>& args) {
    app::RegisterGameTypes();
    AppRun r;
    auto o = app::ParseOptions(args, r.error);
    if (!o) {
        r.code = 2;
        return r;
    }
    std::ostringstream out;
    r.code = app::RunHeadless(*o, out);
    sf::SetLogQuiet(true);
    r.text = out.str();
    std::istringstream in(r.text);
    for (std::string l; std::getline(in, l);)
        r.lines.push_back(l);
    return r;
}

}  // namespace game::test
