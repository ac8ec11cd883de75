// stickfray_soak: plays many computer-vs-computer rounds headless, over every built weapon
// pair and every built arena, with the gameplay options and health bars varied, and reports
// how the rounds ended, any non-finite body state and how long a round takes.
//
//   stickfray_soak [--rounds N] [--seed S] [--round-limit TICKS] [--per-match K]
//                  [--weapons B,R [--swap]] [--level L] [--arenas A,B,...] [--per-arena N]
//                  [--survival RUNS] [--run-limit TICKS]
//
// --weapons plays only that pair (blue, red) on every built arena (--swap: the pair changes
// sides every match); --level fixes the computer level (otherwise drawn 1 to 9 per match).
// The report also splits the rounds per weapon: played, won and how they ended. --arenas plays only
// those arenas (each must be built); --per-arena N plays N rounds on each arena (instead of
// --rounds in all). The report splits the round ends per arena, and counts the rounds lost to a
// lethal zone per side (only the red computer fighter listens to the danger sensors).
// --survival also plays RUNS survival runs, the computer on the human side too: one player
// and two partners in turn, on both survival arenas, each run to its end (or RUN-LIMIT
// ticks), and reports how they ended, the scores and the most opponents alive at once.
//
// Exit code 0: every round ran and no body state was ever non-finite.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Match.hpp"
#include "app/RegisterGame.hpp"
#include "app/RoundWatch.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/AssetDir.hpp"
#include "match/GameInterface.hpp"

namespace {

struct Settings {
    int rounds = 2000;
    uint64_t seed = 1;
    int64_t roundLimit = 3000;  // ticks (60 s of play) before a round counts as timed out
    int perMatch = 10;          // rounds per fresh engine
    int blue = 0, red = 0;      // a pinned weapon pair (0: every built pair)
    bool swap = false;          // the pinned pair changes sides every match
    int level = 0;              // a pinned computer level (0: drawn)
    int survivalRuns = 0;
    int64_t runLimit = 15000;  // ticks (5 minutes of play) before a run counts as timed out
    std::vector<int> arenas;   // empty: every built arena
    int perArena = 0;          // rounds on each arena (0: --rounds in all)
};

bool ParseList(const char* text, std::vector<int>& out) {
    std::string t = text;
    size_t i = 0;
    while (i <= t.size()) {
        size_t j = t.find(',', i);
        if (j == std::string::npos) j = t.size();
        std::string item = t.substr(i, j - i);
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < -2 || v > 1000) return false;
        out.push_back(static_cast<int>(v));
        i = j + 1;
    }
    return !out.empty();
}

bool ParseArgs(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](long long lo, long long hi, long long& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtoll(argv[++i], &end, 10);
            return *end == '\0' && out >= lo && out <= hi;
        };
        long long v = 0;
        if (a == "--rounds" && value(1, 10000000, v)) {
            s.rounds = static_cast<int>(v);
        } else if (a == "--seed" && value(0, INT64_MAX, v)) {
            s.seed = static_cast<uint64_t>(v);
        } else if (a == "--round-limit" && value(100, 10000000, v)) {
            s.roundLimit = v;
        } else if (a == "--per-match" && value(1, 100000, v)) {
            s.perMatch = static_cast<int>(v);
        } else if (a == "--level" && value(1, 9, v)) {
            s.level = static_cast<int>(v);
        } else if (a == "--weapons" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d,%d", &s.blue, &s.red) == 2 && s.blue > 0 &&
                   s.red > 0) {
            ++i;
        } else if (a == "--swap") {
            s.swap = true;
        } else if (a == "--survival" && value(0, 10000000, v)) {
            s.survivalRuns = static_cast<int>(v);
        } else if (a == "--run-limit" && value(100, 10000000, v)) {
            s.runLimit = v;
        } else if (a == "--per-arena" && value(1, 1000000, v)) {
            s.perArena = static_cast<int>(v);
        } else if (a == "--arenas" && i + 1 < argc && ParseList(argv[i + 1], s.arenas)) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: stickfray_soak [--rounds N] [--seed S] [--round-limit TICKS] "
                         "[--per-match K] [--weapons B,R [--swap]] [--level L] [--arenas A,B,...] "
                         "[--per-arena N] [--survival RUNS] [--run-limit TICKS]\n");
            return false;
        }
    }
    return true;
}

std::string gAssetDir;  // found once at start

app::Match::Platform Headless() {
    app::Match::Platform p;
    p.assetDir = gAssetDir;
    return p;
}

// What the match scene has: weapons built on both sides, arenas with a template.
struct Built {
    std::vector<int> weapons;
    std::vector<int> arenas;
};

bool FindBuilt(Built& b) {
    app::MatchConfig c;
    std::string error;
    int code = 0;
    auto m = app::Match::Start(c, Headless(), error, code);
    if (!m) {
        std::fprintf(stderr, "stickfray_soak: %s\n", error.c_str());
        return false;
    }
    game::GameInterface g(m->world());
    b.weapons = g.builtWeapons();
    b.arenas = g.builtArenas();
    return !b.weapons.empty() && !b.arenas.empty();
}

bool Finite(sf::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

struct Ends {
    int rounds = 0, byLife = 0, byZone = 0, byTime = 0;
    int blueWins = 0, redWins = 0;
    int zoneLost[2] = {0, 0};  // blue, red
};

// One weapon's rounds.
struct Split {
    int rounds = 0, byLife = 0, byZone = 0, byTime = 0, wins = 0;
};

struct Tally : Ends {
    std::map<int, Split> perWeapon;
    int repairs = 0;    // non-finite body states the engine caught and reset
    int nonFinite = 0;  // non-finite states still seen after a step
    std::vector<double> roundSeconds;
    std::vector<int64_t> roundTicks;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One fresh engine playing `rounds` rounds of one weapon pair on one arena.
bool PlayMatch(const app::MatchConfig& c, int rounds, int64_t limit, Tally& t, Ends& arena) {
    std::string error;
    int code = 0;
    auto m = app::Match::Start(c, Headless(), error, code);
    if (!m) {
        std::fprintf(stderr, "stickfray_soak: %s\n", error.c_str());
        return false;
    }
    m->setRecording(false);
    sf::World& w = m->world();
    app::RoundWatch watch;
    using Clock = std::chrono::steady_clock;
    Clock::time_point started = Clock::now();
    int64_t startTick = 0, seenLoads = w.sceneLoads();
    int played = 0;
    const std::array<int, 2> pair = c.weapons ? *c.weapons : std::array<int, 2>{0, 0};
    // Each weapon of the pair counts the round (a mirror match once, as won).
    auto count = [&](char how, int winner) {
        for (int side = 0; side < 2; ++side) {
            if (side == 1 && pair[1] == pair[0]) break;
            Split& sp = t.perWeapon[pair[static_cast<size_t>(side)]];
            ++sp.rounds;
            (how == 'z' ? sp.byZone : how == 'l' ? sp.byLife : sp.byTime) += 1;
            if (winner == side || (pair[1] == pair[0] && winner >= 0)) ++sp.wins;
        }
    };
    m->onTickEnd = [&] {
        for (sf::RigidBody* rb : w.physics().bodies())
            if (!Finite(rb->position()) || !Finite(rb->velocity())) {
                ++t.nonFinite;
                std::fprintf(stderr, "non-finite state on '%s' at tick %lld\n",
                             rb->gameObject().path().c_str(),
                             static_cast<long long>(w.clock().tickCount));
            }
        if (watch.tick(w)) {
            ++played;
            bool zone = watch.last()["by"] == "zone";
            int loser = watch.last()["winner"] == "blue" ? 1 : 0;
            for (Ends* e : {static_cast<Ends*>(&t), &arena}) {
                ++e->rounds;
                (zone ? e->byZone : e->byLife) += 1;
                if (zone) ++e->zoneLost[loser];
                (loser == 1 ? e->blueWins : e->redWins) += 1;
            }
            count(zone ? 'z' : 'l', 1 - loser);
        }
    };
    while (played < rounds) {
        m->frame();
        if (w.sceneLoads() != seenLoads) {  // a round ended and the next one began
            seenLoads = w.sceneLoads();
            Clock::time_point now = Clock::now();
            t.roundSeconds.push_back(std::chrono::duration<double>(now - started).count());
            t.roundTicks.push_back(w.clock().tickCount - startTick);
            started = now;
            startTick = w.clock().tickCount;
        } else if (w.clock().tickCount - startTick > limit) {
            // Which match, so that it can be played again and watched.
            std::fprintf(stderr, "time limit: round %d of %s\n", played + 1,
                         c.toJson().dump().c_str());
            for (Ends* e : {static_cast<Ends*>(&t), &arena}) {
                ++e->rounds;
                ++e->byTime;
            }
            ++played;
            count('t', -1);
            w.requestLoad("duel");
            startTick = w.clock().tickCount;
        }
    }
    t.repairs += w.physics().nonFiniteRepairs();
    return true;
}

struct RunTally {
    int runs = 0, byLife = 0, byTime = 0;
    int repairs = 0, nonFinite = 0;
    int mostOpponents = 0;
    double scoreSum = 0, bestScore = 0;
    std::vector<int64_t> runTicks;
};

// Survival runs in one fresh engine, the computer on the human side: each run to its end,
// then the next one as "Replay Survival" starts it.
bool PlaySurvival(const app::MatchConfig& c, int runs, int64_t limit, RunTally& t) {
    std::string error;
    int code = 0;
    auto m = app::Match::Start(c, Headless(), error, code);
    if (!m) {
        std::fprintf(stderr, "stickfray_soak: %s\n", error.c_str());
        return false;
    }
    m->setRecording(false);
    sf::World& w = m->world();
    auto computerHumans = [](sf::World& world) {
        if (world.activeSceneName() == "duel") game::GameInterface(world).computerPlaysBoth();
    };
    w.onSceneLoaded = computerHumans;
    computerHumans(w);
    int played = 0;
    int64_t startTick = w.clock().tickCount;
    bool ended = false;
    m->onTickEnd = [&] {
        for (sf::RigidBody* rb : w.physics().bodies())
            if (!Finite(rb->position()) || !Finite(rb->velocity())) {
                ++t.nonFinite;
                std::fprintf(stderr, "non-finite state on '%s' at tick %lld\n",
                             rb->gameObject().path().c_str(),
                             static_cast<long long>(w.clock().tickCount));
            }
        game::RunSnapshot r = game::GameInterface(w).run();
        t.mostOpponents = std::max(t.mostOpponents, r.opponents);
        if (!r.ended || ended) return;
        ended = true;
        ++t.runs;
        ++t.byLife;
        t.scoreSum += static_cast<double>(r.score);
        t.bestScore = std::max(t.bestScore, static_cast<double>(r.score));
        t.runTicks.push_back(w.clock().tickCount - startTick);
    };
    while (played < runs) {
        m->frame();
        bool timedOut = !ended && w.clock().tickCount - startTick > limit;
        if (timedOut) {
            ++t.runs;
            ++t.byTime;
            t.runTicks.push_back(w.clock().tickCount - startTick);
        }
        if (ended || timedOut) {
            ++played;
            game::GameInterface(w).replayRun();
            m->frame();  // the rest of the ended run's frame, then the new run loads
            ended = false;
            startTick = w.clock().tickCount;
        }
    }
    t.repairs += w.physics().nonFiniteRepairs();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!ParseArgs(argc, argv, s)) return 2;
    sf::AssetDirSearch assets = sf::FindAssetDir();
    if (!assets.found()) {
        std::fprintf(stderr, "stickfray_soak: %s\n", assets.error.c_str());
        return assets.exitCode;
    }
    gAssetDir = assets.dir;
    app::RegisterGameTypes();
    sf::SetLogQuiet(true);
    Built built;
    if (!FindBuilt(built)) {
        std::fprintf(stderr, "stickfray_soak: no built weapon or arena to play\n");
        return 3;
    }
    if (!s.arenas.empty()) {
        for (int a : s.arenas)
            if (std::find(built.arenas.begin(), built.arenas.end(), a) == built.arenas.end()) {
                std::fprintf(stderr, "stickfray_soak: arena %d is not built\n", a);
                return 2;
            }
        built.arenas = s.arenas;
    }
    if (s.perArena > 0) s.rounds = s.perArena * static_cast<int>(built.arenas.size());
    struct Combo {
        int blue, red, arena;
    };
    std::vector<Combo> combos;
    auto isBuilt = [&](int w) {
        return std::find(built.weapons.begin(), built.weapons.end(), w) != built.weapons.end();
    };
    if (s.blue && (!isBuilt(s.blue) || !isBuilt(s.red))) {
        std::fprintf(stderr, "stickfray_soak: weapons %d,%d are not both built\n", s.blue, s.red);
        return 2;
    }
    for (int b : built.weapons)
        for (int r : built.weapons)
            for (int a : built.arenas)
                if (!s.blue || (b == s.blue && r == s.red) || (s.swap && b == s.red && r == s.blue))
                    combos.push_back({b, r, a});
    std::map<int, Ends> perArena;
    const std::vector<std::vector<std::string>> optionSets = {
        {"gravity", "shield"}, {"gravity"}, {"gravity", "shield", "damage"}, {"shield"}, {}};
    sf::Random draw(s.seed);
    Tally t;
    using Clock = std::chrono::steady_clock;
    Clock::time_point began = Clock::now();
    for (int batch = 0; t.rounds < s.rounds; ++batch) {
        const Combo& k = combos[static_cast<size_t>(batch) % combos.size()];
        app::MatchConfig c;
        c.seed = s.seed * 1000003u + static_cast<uint64_t>(batch);
        c.mode = app::Mode::Demo;
        c.level = draw.rangeInt(1, 9);
        if (s.level) c.level = s.level;
        c.weapons = std::array<int, 2>{k.blue, k.red};
        c.arena = k.arena;
        c.healthBars = batch % 2 == 1;
        c.options = optionSets[static_cast<size_t>(batch / 2) % optionSets.size()];
        Ends& e = perArena[k.arena];
        int left = s.perArena > 0 ? s.perArena - e.rounds : s.rounds - t.rounds;
        if (left <= 0) continue;
        int n = std::min({s.perMatch, left, s.rounds - t.rounds});
        if (!PlayMatch(c, n, s.roundLimit, t, e)) return 3;
    }
    RunTally rt;
    for (int batch = 0; rt.runs < s.survivalRuns; ++batch) {
        app::MatchConfig c;
        c.seed = s.seed * 1000033u + static_cast<uint64_t>(batch);
        c.mode = batch % 2 == 0 ? app::Mode::Survival : app::Mode::Survival2;
        c.arena = (batch / 2) % 2 == 0 ? -1 : -2;
        c.weapons = std::array<int, 2>{
            built.weapons[static_cast<size_t>(batch) % built.weapons.size()],
            built.weapons[static_cast<size_t>(batch / 3) % built.weapons.size()]};
        c.options = optionSets[static_cast<size_t>(batch / 4) % optionSets.size()];
        int n = std::min(s.perMatch, s.survivalRuns - rt.runs);
        if (!PlaySurvival(c, n, s.runLimit, rt)) return 3;
    }
    double total = std::chrono::duration<double>(Clock::now() - began).count();
    std::vector<double> ticks(t.roundTicks.begin(), t.roundTicks.end());
    nlohmann::ordered_json out;
    out["rounds"] = t.rounds;
    out["byLife"] = t.byLife;
    out["byZone"] = t.byZone;
    out["byTimeLimit"] = t.byTime;
    out["blueWins"] = t.blueWins;
    out["redWins"] = t.redWins;
    out["zoneLost"] = {{"blue", t.zoneLost[0]}, {"red", t.zoneLost[1]}};
    nlohmann::ordered_json per = nlohmann::ordered_json::object();
    for (const auto& [n, sp] : t.perWeapon)
        per[std::to_string(n)] = {{"rounds", sp.rounds},
                                  {"wins", sp.wins},
                                  {"byLife", sp.byLife},
                                  {"byZone", sp.byZone},
                                  {"byTimeLimit", sp.byTime}};
    out["perWeapon"] = per;
    out["nonFiniteRepairs"] = t.repairs;
    out["nonFiniteStates"] = t.nonFinite;
    out["weapons"] = built.weapons;
    out["arenas"] = built.arenas;
    out["medianRoundSeconds"] = Median(t.roundSeconds);
    out["medianRoundTicks"] = Median(ticks);
    if (s.survivalRuns > 0) {
        std::vector<double> rticks(rt.runTicks.begin(), rt.runTicks.end());
        nlohmann::ordered_json sv;
        sv["runs"] = rt.runs;
        sv["byLife"] = rt.byLife;
        sv["byTimeLimit"] = rt.byTime;
        sv["meanScore"] = rt.runs ? rt.scoreSum / rt.runs : 0;
        sv["bestScore"] = rt.bestScore;
        sv["mostOpponents"] = rt.mostOpponents;
        sv["medianRunTicks"] = Median(rticks);
        sv["nonFiniteRepairs"] = rt.repairs;
        sv["nonFiniteStates"] = rt.nonFinite;
        out["survival"] = sv;
    }
    out["seconds"] = total;
    nlohmann::ordered_json arenas = nlohmann::ordered_json::object();
    for (const auto& [a, e] : perArena)
        arenas[std::to_string(a)] = {
            {"rounds", e.rounds},
            {"byLife", e.byLife},
            {"byZone", e.byZone},
            {"byTimeLimit", e.byTime},
            {"zoneLost", {{"blue", e.zoneLost[0]}, {"red", e.zoneLost[1]}}}};
    out["perArena"] = arenas;
    std::printf("%s\n", out.dump().c_str());
    return t.repairs == 0 && t.nonFinite == 0 && rt.repairs == 0 && rt.nonFinite == 0 ? 0 : 1;
}
