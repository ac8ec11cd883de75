/*
 * Plays one match, live or from a replay, and writes what happens as JSON lines to the given
 * stream, with failures going to stderr. Folders, script and replay are checked first, so a bad
 * one ends the run before a match exists. The main loop then advances frames, while the match's
 * tick hook prints events and periodic lines and sets `finished`, which the loop tests between
 * frames. The lambdas share their state through locals captured by reference. Summary, outstanding
 * screenshot or dump, and recording follow the loop.
 */
#include "app/Headless.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/DataCheckRun.hpp"
#include "app/DataDir.hpp"
#include "app/Match.hpp"
#include "app/Report.hpp"
#include "app/RoundWatch.hpp"
#include "app/SceneDump.hpp"
#include "app/ScriptInput.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AssetDir.hpp"
#include "match/GameInterface.hpp"

namespace app {

using json = nlohmann::ordered_json;

namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "stickfray: %s\n", message.c_str());
    return code;
}

}  // namespace

int RunHeadless(const Options& o, std::ostream& out) {
    sf::AssetDirSearch assets = sf::FindAssetDir(o.assetsDir);
    if (!assets.found()) return Fail(assets.error, assets.exitCode);
    std::string error;
    if (!DataCheckedAtStart(assets.dir, error)) return Fail(error, 3);
    int code = 0;
    if (!o.dataDir.empty() && !CheckDataDir(o.dataDir, error)) return Fail(error, 2);
    ScriptInput script;
    if (!o.inputFile.empty() && !script.load(o.inputFile, error)) return Fail(error, 2);
    ReplayFile tape;
    if (!o.replayFile.empty() && !ReplayFile::Load(o.replayFile, tape, error))
        return Fail(error, 2);

    sf::SetLogQuiet(true);
    Match::Platform platform;
    platform.assetDir = assets.dir;
    platform.dataDir = o.dataDir;
    std::unique_ptr<Match> match =
        o.replayFile.empty() ? Match::Start(ConfigFromOptions(o), std::move(platform), error, code)
                             : Match::Replay(tape, std::move(platform), error, code);
    if (!match) return Fail(error, code);
    match->setRecording(!o.recordFile.empty());  // kept in memory only when it is to be saved
    // `script` is declared before `match` and so destroyed after it, which keeps this pointer
    // valid for the match's whole life.
    match->setScript(&script);
    sf::Engine& engine = match->engine();
    sf::World& world = match->world();
    // Only a screenshot or a scene dump shows what is drawn.
    world.setDrawsFrames(!o.screenshot.empty() || o.dumpScene);
    // Taken from the match, not from the options: for a replay ConfigFromOptions is never called,
    // so the options do not describe what is being played.
    const MatchConfig& config = match->config();
    // Every line says which scene it comes from.
    auto print = [&](json j) {
        // The json type keeps insertion order, so a newly added scene comes last on the line,
        // after any hash. `j` is a copy, and the caller's object stays as it was.
        j["scene"] = world.activeSceneName();
        out << j.dump() << "\n";
    };
    // A recording from the window has no set length: it lasts as long as its input.
    int64_t ticks = config.ticks >= 0 ? config.ticks : tape.tickCount();
    // With 500 ticks, --at-tick 500 is accepted and 501 refused, since the loop stops at tick 500
    // and a later one would never come due.
    if (o.screenshotTick > ticks)
        return Fail("--at-tick " + std::to_string(o.screenshotTick) +
                        " is after the run's last tick (" + std::to_string(ticks) + ")",
                    2);
    auto withHash = [&](json j) {
        if (o.hash) j["hash"] = Hex16(engine.physics().stateHash());
        return j;
    };

    // Gameplay events, printed at the end of the tick they happened in.
    game::GameEvents* events = o.events ? &game::GameInterface(world).listen() : nullptr;
    auto printEvents = [&] {
        if (!events) return;
        events->drain([&](const game::GameEvent& e) {
            std::string scene;
            // The scene comes from the event itself, because the active one may have changed by
            // the time the queue is drained. The active scene is the fallback when there is no
            // source, index or name.
            if (world.sceneSource() && e.scene >= 0)
                scene = world.sceneSource()->sceneNameForIndex(e.scene);
            if (scene.empty()) scene = world.activeSceneName();
            out << EventJson(e, scene).dump() << "\n";
        });
    };

    RoundWatch rounds;
    bool finished = false;
    auto fighters = [&] {
        json j;
        j["tick"] = world.clock().tickCount;
        j["fighters"] = FightersJson(world);
        return j;
    };
    auto dump = [&] {
        for (const json& line : SceneObjectsJson(world))
            print(line);
    };
    // Survival: a line at the end of each run; with --rounds N the next run starts as
    // "Replay Survival" starts it, until N runs are over.
    const bool survival = config.mode && IsSurvival(*config.mode);
    int runs = 0;
    float bestScore = 0;
    int64_t runStart = 0, runLoads = -1;
    bool runReported = false;
    auto watchRun = [&] {
        game::GameInterface g(world);
        // A changed load count marks a new run. The hook runs at the end of a tick, hence the
        // minus one: a load first seen at tick 101 gives a start of 100, and a run ending at tick
        // 400 lasted 300 ticks.
        if (runLoads != world.sceneLoads()) {
            runLoads = world.sceneLoads();
            runStart = world.clock().tickCount - 1;
            runReported = false;
        }
        game::RunSnapshot r = g.run();
        // An ended run still reads as ended on later ticks; `runReported` keeps it to one line
        // until the next scene load clears it.
        if (!r.survival || !r.ended || runReported) return;
        runReported = true;
        ++runs;
        bestScore = r.best;
        json j;
        j["run"] = runs;
        j["score"] = Round4(r.score);
        j["best"] = Round4(r.best);
        j["ticks"] = world.clock().tickCount - runStart;
        j["arena"] = g.round().arena;
        print(withHash(j));
        // A rounds setting of 0 still plays one run.
        if (runs >= std::max(1, config.rounds))
            finished = true;
        else
            g.replayRun();
    };
    match->onTickEnd = [&] {
        printEvents();
        int64_t t = world.clock().tickCount;
        // The last tick is left out because a plain run prints its fighters after the loop: with
        // every 50 of 100 ticks, tick 50 prints here and tick 100 there.
        if (o.every > 0 && t % o.every == 0 && t < ticks) print(fighters());
        if (survival) {
            if (!finished) watchRun();
        } else if (config.rounds > 0 && !finished && rounds.tick(world)) {
            print(withHash(rounds.last()));
            if (rounds.rounds() >= config.rounds) finished = true;
        }
    };
    bool shotDone = false, dumpDone = false;
    auto shoot = [&] {
        if (!engine.screenshot(o.screenshot, &error)) {
            std::fprintf(stderr, "stickfray: screenshot failed: %s\n", error.c_str());
            return false;
        }
        shotDone = true;
        return true;
    };
    // A paused match stops the tick clock: frames are budgeted too (60 frames per 50 ticks,
    // plus ten seconds), so a run that pauses still ends.
    const int64_t maxFrames = ticks * 6 / 5 + 600;
    // For 500 ticks the frame budget is 500 * 6 / 5 + 600 = 1200.
    while (world.clock().tickCount < ticks && !finished && !engine.app().quitRequested() &&
           world.clock().frameCount < maxFrames) {
        if (!match->frame()) {
            std::fprintf(stderr,
                         "stickfray: the replay's input ended at tick %lld, before its match did\n",
                         static_cast<long long>(world.clock().tickCount));
            break;
        }
        // A negative tick means none was asked for; the picture or dump is then made after the
        // loop.
        bool due = o.screenshotTick >= 0 && world.clock().tickCount >= o.screenshotTick;
        if (due && !o.screenshot.empty() && !shotDone && !shoot()) return 1;
        if (due && o.dumpScene && !dumpDone) {
            dump();
            dumpDone = true;
        }
    }
    // Picks up events still queued since the last tick's end, before the dropped count is read.
    printEvents();
    if (events && events->dropped() > 0)
        std::fprintf(stderr, "stickfray: %lld events were dropped (more than %zu in one tick)\n",
                     static_cast<long long>(events->dropped()), game::GameEvents::kCapacity);
    if (survival) {
        json s;
        if (!finished) {
            s["timeout"] = true;
            s["message"] = "the run was still going when the ticks ran out";
        }
        s["runs"] = runs;
        // With no finished run `bestScore` was never set, so the best is read from the game's
        // current state.
        s["best"] = Round4(runs > 0 ? bestScore : game::GameInterface(world).run().best);
        s["ticks"] = world.clock().tickCount;
        if (o.hash) s["hash"] = Hex16(engine.physics().stateHash());
        print(json{{"summary", s}});
    } else if (config.rounds > 0) {
        json s;
        if (!finished) {
            s["timeout"] = true;
            s["message"] = "nobody won the round in time";
        }
        s["rounds"] = rounds.rounds();
        s["victories"] = {rounds.blueWins(), rounds.redWins()};
        s["ticks"] = world.clock().tickCount;
        if (o.hash) s["hash"] = Hex16(engine.physics().stateHash());
        print(json{{"summary", s}});
    } else {
        print(withHash(fighters()));
    }
    if (!o.screenshot.empty() && !shotDone && !shoot()) return 1;
    if (o.dumpScene && !dumpDone) dump();
    if (!o.recordFile.empty() && !match->recorder().file().save(o.recordFile, error))
        return Fail(error, 1);
    // Flushing first pushes out buffered lines, so a failed write shows in the stream state tested
    // next.
    out.flush();
    if (!out)
        return Fail("the printed lines could not all be written (the output was closed or is full)",
                    1);
    return 0;
}

}  // namespace app
