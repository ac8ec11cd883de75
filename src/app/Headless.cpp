#include "app/Headless.hpp"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/MatchSetup.hpp"
#include "app/Report.hpp"
#include "app/RoundWatch.hpp"
#include "app/SceneDump.hpp"
#include "app/ScriptInput.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"

namespace app {

using json = nlohmann::ordered_json;

namespace {

// Every line says which scene it comes from.
void Print(const json& j, const sf::World& world) {
    json line = j;
    line["scene"] = world.activeSceneName();
    std::cout << line.dump() << "\n";
}

}  // namespace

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
        if (o.startsInMatch()) {
            if (game::GameManager* gm = game::GameManager::instance(engine->world()))
                ApplyMatchOptions(o, *gm);
            engine->world().loadNow("duel");
        }
    } catch (const sf::AssetError& e) {
        std::fprintf(stderr, "stickfray: broken game data: %s\n", e.what());
        return 3;
    }
    sf::World& world = engine->world();
    int64_t ticks = o.ticks >= 0 ? o.ticks : (o.rounds > 0 ? 30000LL * o.rounds : 3000);
    RoundWatch rounds;
    bool finished = false;
    auto fighters = [&] {
        json j;
        j["tick"] = world.clock().tickCount;
        j["fighters"] = FightersJson(world);
        Print(j, world);
    };
    auto dump = [&] {
        for (const json& line : SceneObjectsJson(world))
            Print(line, world);
    };
    world.onTickStart = [&] { script.apply(world.clock().tickCount, engine->input()); };
    world.onTickEnd = [&] {
        int64_t t = world.clock().tickCount;
        if (o.every > 0 && t % o.every == 0 && t < ticks) fighters();
        if (o.rounds > 0 && !finished && rounds.tick(world)) {
            Print(rounds.last(), world);
            if (rounds.rounds() >= o.rounds) finished = true;
        }
    };
    bool shotDone = false, dumpDone = false;
    auto shoot = [&] {
        if (!engine->screenshot(o.screenshot, &error)) {
            std::fprintf(stderr, "stickfray: screenshot failed: %s\n", error.c_str());
            return false;
        }
        shotDone = true;
        return true;
    };
    // A paused match stops the tick clock: frames are budgeted too (60 frames per 50 ticks,
    // plus ten seconds), so a run that pauses still ends.
    const int64_t maxFrames = ticks * 6 / 5 + 600;
    while (world.clock().tickCount < ticks && !finished && !engine->app().quitRequested() &&
           world.clock().frameCount < maxFrames) {
        engine->frame();
        bool due = o.screenshotTick >= 0 && world.clock().tickCount >= o.screenshotTick;
        if (due && !o.screenshot.empty() && !shotDone && !shoot()) return 1;
        if (due && o.dumpScene && !dumpDone) {
            dump();
            dumpDone = true;
        }
    }
    if (o.rounds > 0) {
        json s;
        if (!finished) {
            s["timeout"] = true;
            s["message"] = "nobody won the round in time";
        }
        s["rounds"] = rounds.rounds();
        s["victories"] = {rounds.blueWins(), rounds.redWins()};
        s["ticks"] = world.clock().tickCount;
        Print(json{{"summary", s}}, world);
    } else {
        fighters();
    }
    if (o.dumpScene && !dumpDone) dump();
    if (!o.screenshot.empty() && !shotDone && !shoot()) return 1;
    return 0;
}

}  // namespace app
