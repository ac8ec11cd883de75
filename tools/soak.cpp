// stickfray_soak: plays many computer-vs-computer rounds headless, over every built weapon
// pair and every built arena, with the gameplay options and health bars varied, and reports
// how the rounds ended, any non-finite body state and how long a round takes. Its flags are
// the table in Flags(); --help prints them.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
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

bool ParseWhole(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

// Comma-separated whole numbers from lo to hi, appended to `out`.
bool ParseList(const std::string& text, long long lo, long long hi, std::vector<int>& out) {
    size_t i = 0, before = out.size();
    while (i <= text.size()) {
        size_t j = std::min(text.find(',', i), text.size());
        long long v = 0;
        if (!ParseWhole(text.substr(i, j - i), lo, hi, v)) return false;
        out.push_back(static_cast<int>(v));
        i = j + 1;
    }
    return out.size() > before;
}

struct Flag {
    const char* name;
    const char* value;  // what follows the flag ("" for none)
    const char* help;
    // Takes the value; false when it is not one the flag takes (`takes` says what is).
    std::function<bool(const std::string&)> set;
    std::string takes;
};

// A flag that takes a whole number from lo to hi.
template <typename T>
Flag Whole(const char* name, const char* value, const char* help, long long lo, long long hi,
           T& to) {
    return {name, value, help,
            [lo, hi, &to](const std::string& v) {
                long long n = 0;
                if (!ParseWhole(v, lo, hi, n)) return false;
                to = static_cast<T>(n);
                return true;
            },
            "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)};
}

std::vector<Flag> Flags(Settings& s, bool& help) {
    return {
        {"--help", "", "show this text", [&help](const std::string&) { return help = true; }, ""},
        Whole("--rounds", "N", "rounds in all (default 2000)", 1, 10000000, s.rounds),
        Whole("--seed", "S", "seed of the matches and of the levels drawn (default 1)", 0,
              INT64_MAX, s.seed),
        Whole("--round-limit", "TICKS",
              "ticks before a round counts as timed out and is printed to stderr with its "
              "match (default 3000, a minute of play)",
              100, 10000000, s.roundLimit),
        Whole("--per-match", "K", "rounds played in one fresh match (default 10)", 1, 100000,
              s.perMatch),
        {"--weapons", "B,R",
         "play only this weapon pair (blue, red) on every arena; both must be built",
         [&s](const std::string& v) {
             std::vector<int> pair;
             if (!ParseList(v, 1, 9999, pair) || pair.size() != 2) return false;
             s.blue = pair[0], s.red = pair[1];
             return true;
         },
         "two weapon numbers as B,R"},
        {"--swap", "", "with --weapons: the pair changes sides every match",
         [&s](const std::string&) { return s.swap = true; }, ""},
        Whole("--level", "L", "computer level 1..9 of every match (default: drawn per match)", 1, 9,
              s.level),
        {"--arenas", "A,B,...", "play only these arenas (each must be built)",
         [&s](const std::string& v) { return ParseList(v, -2, 1000, s.arenas); },
         "arena numbers as A,B,..."},
        Whole("--per-arena", "N", "play N rounds on each arena (instead of --rounds in all)", 1,
              1000000, s.perArena),
        Whole("--survival", "RUNS",
              "also play RUNS survival runs, the computer on the human side too: one player "
              "and two partners in turn, on both survival arenas",
              0, 10000000, s.survivalRuns),
        Whole("--run-limit", "TICKS",
              "ticks before a survival run counts as timed out (default 15000, five minutes)", 100,
              10000000, s.runLimit),
    };
}

void PrintHelp(const std::vector<Flag>& flags) {
    std::printf(
        "usage: stickfray_soak [options]\n"
        "\n"
        "Plays computer-vs-computer rounds headless over every built weapon pair and arena,\n"
        "with the gameplay options and health bars varied, and prints one JSON line: how the\n"
        "rounds ended (by life, by a lethal zone, by the time limit) and the wins of each side,\n"
        "overall, per arena and per weapon, the rounds lost to a lethal zone per side, any\n"
        "non-finite body state and the median round. The game's data is found as the game\n"
        "finds it ($SF_ASSETS, else beside the program). Exit code 0 when every round ran and\n"
        "no body state was non-finite, 1 when one was, 2 for a bad flag, 3 when no match starts.\n"
        "\n"
        "options:\n");
    for (const Flag& f : flags) {
        std::string head = std::string(f.name) + (*f.value ? " " : "") + f.value;
        // The text wrapped into a column from 24 to 92.
        std::string line, word, text = f.help;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != ' ') {
                word += text[i];
                continue;
            }
            if (!line.empty() && line.size() + 1 + word.size() > 68) {
                std::printf("  %-22s%s\n", head.c_str(), line.c_str());
                head.clear(), line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            word.clear();
        }
        std::printf("  %-22s%s\n", head.c_str(), line.c_str());
    }
}

// False, with a message, on a flag the table does not have or a value it does not take.
bool ParseArgs(int argc, char** argv, Settings& s, bool& help) {
    const std::vector<Flag> flags = Flags(s, help);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto f =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& x) { return a == x.name; });
        if (f == flags.end()) {
            std::fprintf(stderr, "stickfray_soak: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
        std::string v;
        if (*f->value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "stickfray_soak: %s needs a value\n", f->name);
                return false;
            }
            v = argv[++i];
        }
        if (!f->set(v)) {
            std::fprintf(stderr, "stickfray_soak: %s takes %s, not '%s'\n", f->name,
                         f->takes.c_str(), v.c_str());
            return false;
        }
    }
    if (help) PrintHelp(flags);
    return true;
}

std::string gAssetDir;  // found once at start

// A fresh headless match that records nothing; null (said on stderr) when it cannot start.
std::unique_ptr<app::Match> Start(const app::MatchConfig& c) {
    app::Match::Platform p;
    p.assetDir = gAssetDir;
    std::string error;
    int code = 0;
    auto m = app::Match::Start(c, std::move(p), error, code);
    if (!m) {
        std::fprintf(stderr, "stickfray_soak: %s\n", error.c_str());
        return nullptr;
    }
    m->setRecording(false);
    m->world().setDrawsFrames(false);  // no pictures
    return m;
}

bool Finite(sf::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The bodies whose state is not finite after a tick, each said on stderr.
int CountNonFinite(sf::World& w) {
    int n = 0;
    for (sf::RigidBody* rb : w.physics().bodies())
        if (!Finite(rb->position()) || !Finite(rb->velocity())) {
            ++n;
            std::fprintf(stderr, "non-finite state on '%s' at tick %lld\n",
                         rb->gameObject().path().c_str(),
                         static_cast<long long>(w.clock().tickCount));
        }
    return n;
}

// What the match scene has: weapons built on both sides, arenas with a template.
struct Built {
    std::vector<int> weapons;
    std::vector<int> arenas;
};

bool FindBuilt(Built& b) {
    auto m = Start(app::MatchConfig{});
    if (!m) return false;
    game::GameInterface g(m->world());
    b.weapons = g.builtWeapons();
    b.arenas = g.builtArenas();
    return !b.weapons.empty() && !b.arenas.empty();
}

enum class End { Life, Zone, Time };

// How rounds ended.
struct Counts {
    int rounds = 0, byLife = 0, byZone = 0, byTime = 0;
    void add(End how) {
        ++rounds;
        (how == End::Zone ? byZone : how == End::Life ? byLife : byTime) += 1;
    }
};

struct Ends : Counts {
    int blueWins = 0, redWins = 0;
    int zoneLost[2] = {0, 0};  // blue, red

    // A round that ended so; `loser` 0 blue, 1 red (none for a time-out).
    void add(End how, int loser) {
        Counts::add(how);
        if (how == End::Time) return;
        if (how == End::Zone) ++zoneLost[loser];
        (loser == 1 ? blueWins : redWins) += 1;
    }
    nlohmann::ordered_json json() const {
        return {{"rounds", rounds},
                {"byLife", byLife},
                {"byZone", byZone},
                {"byTimeLimit", byTime},
                {"blueWins", blueWins},
                {"redWins", redWins},
                {"zoneLost", {{"blue", zoneLost[0]}, {"red", zoneLost[1]}}}};
    }
};

// One weapon's rounds.
struct Split : Counts {
    int wins = 0;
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
    auto m = Start(c);
    if (!m) return false;
    sf::World& w = m->world();
    app::RoundWatch watch;
    using Clock = std::chrono::steady_clock;
    Clock::time_point started = Clock::now();
    int64_t startTick = 0, seenLoads = w.sceneLoads();
    int played = 0;
    bool timedOut = false;  // the last round was stopped at the limit; the next one is loading
    const std::array<int, 2> pair = c.weapons ? *c.weapons : std::array<int, 2>{0, 0};
    // The round counts overall, for the arena and for each weapon of the pair (a mirror
    // match once, as won).
    auto count = [&](End how, int loser) {
        t.add(how, loser);
        arena.add(how, loser);
        const int winner = how == End::Time ? -1 : 1 - loser;
        for (int side = 0; side < 2; ++side) {
            if (side == 1 && pair[1] == pair[0]) break;
            Split& sp = t.perWeapon[pair[static_cast<size_t>(side)]];
            sp.add(how);
            if (winner == side || (pair[1] == pair[0] && winner >= 0)) ++sp.wins;
        }
    };
    m->onTickEnd = [&] {
        t.nonFinite += CountNonFinite(w);
        if (watch.tick(w)) {
            ++played;
            count(watch.last()["by"] == "zone" ? End::Zone : End::Life,
                  watch.last()["winner"] == "blue" ? 1 : 0);
        }
    };
    while (played < rounds) {
        m->frame();
        auto roundOver = [&] {
            Clock::time_point now = Clock::now();
            t.roundSeconds.push_back(std::chrono::duration<double>(now - started).count());
            t.roundTicks.push_back(w.clock().tickCount - startTick);
            started = now;
            startTick = w.clock().tickCount;
        };
        if (w.sceneLoads() != seenLoads) {  // a round ended and the next one began
            seenLoads = w.sceneLoads();
            if (!timedOut) roundOver();  // a timed-out round was counted when it stopped
            timedOut = false;
        } else if (w.clock().tickCount - startTick > limit) {
            // Which match, so that it can be played again and watched.
            std::fprintf(stderr, "time limit: round %d of %s\n", played + 1,
                         c.toJson().dump().c_str());
            ++played;
            count(End::Time, -1);
            roundOver();
            timedOut = true;
            w.requestLoad("duel");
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
    auto m = Start(c);
    if (!m) return false;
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
        t.nonFinite += CountNonFinite(w);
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
    bool help = false;
    if (!ParseArgs(argc, argv, s, help)) return 2;
    if (help) return 0;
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
    if (s.blue) {
        // A pinned pair: arena after arena, the sides swapped on every other match.
        for (int a : built.arenas) {
            combos.push_back({s.blue, s.red, a});
            if (s.swap && s.red != s.blue) combos.push_back({s.red, s.blue, a});
        }
    } else {
        // Every pair on every arena, in an order drawn from the seed: a short soak samples all
        // weapons and arenas, a whole pass still plays each combination once.
        for (int b : built.weapons)
            for (int r : built.weapons)
                for (int a : built.arenas)
                    combos.push_back({b, r, a});
        sf::Random order(s.seed ^ 0x9e3779b97f4a7c15ull);
        for (size_t i = combos.size(); i > 1; --i)
            std::swap(combos[i - 1],
                      combos[static_cast<size_t>(order.rangeInt(0, static_cast<int>(i) - 1))]);
    }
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
    nlohmann::ordered_json out = t.json();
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
        arenas[std::to_string(a)] = e.json();
    out["perArena"] = arenas;
    std::printf("%s\n", out.dump().c_str());
    return t.repairs == 0 && t.nonFinite == 0 && rt.repairs == 0 && rt.nonFinite == 0 ? 0 : 1;
}
