#include "app/Headless.hpp"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Report.hpp"
#include "app/ScriptInput.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"

namespace app {

using json = nlohmann::ordered_json;

int RunHeadless(const Options& o, const std::string& argv0) {
    ScriptInput script;
    std::string error;
    if (!o.inputFile.empty() && !script.load(o.inputFile, error)) {
        std::fprintf(stderr, "stickfray: %s\n", error.c_str());
        return 2;
    }
    sf::SetLogQuiet(true);
    sf::EngineOptions eo;
    eo.assetDir = sf::FindAssetDir(argv0);
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.headless = true;
    eo.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    std::unique_ptr<sf::Engine> engine;
    try {
        engine = std::make_unique<sf::Engine>(std::move(eo));
        engine->world().loadNow("Menu");
        engine->world().loadNow("duel");
    } catch (const sf::AssetError& e) {
        std::fprintf(stderr, "stickfray: broken game data: %s\n", e.what());
        return 3;
    }
    sf::World& world = engine->world();
    int64_t ticks = o.ticks >= 0 ? o.ticks : 3000;
    bool shotDone = false;
    world.onTickStart = [&] { script.apply(world.clock().tickCount, engine->input()); };
    auto line = [&] {
        json j;
        j["tick"] = world.clock().tickCount;
        j["fighters"] = FightersJson(world);
        std::cout << j.dump() << "\n";
    };
    world.onTickEnd = [&] {
        int64_t t = world.clock().tickCount;
        if (o.every > 0 && t % o.every == 0 && t < ticks) line();
    };
    while (world.clock().tickCount < ticks) {
        engine->frame();
        if (!o.screenshot.empty() && !shotDone && o.screenshotTick >= 0 &&
            world.clock().tickCount >= o.screenshotTick) {
            if (!engine->screenshot(o.screenshot, &error)) {
                std::fprintf(stderr, "stickfray: screenshot failed: %s\n", error.c_str());
                return 1;
            }
            shotDone = true;
        }
    }
    line();
    if (!o.screenshot.empty() && !shotDone && !engine->screenshot(o.screenshot, &error)) {
        std::fprintf(stderr, "stickfray: screenshot failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
