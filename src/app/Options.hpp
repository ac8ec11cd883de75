// The command line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Who plays: two humans; the blue human against the computer; the computer on both sides;
// survival alone or as two partners.
enum class Mode { Duel, Cpu, Demo, Survival, Survival2 };
inline bool IsSurvival(Mode m) {
    return m == Mode::Survival || m == Mode::Survival2;
}

struct Options {
    bool help = false;
    bool version = false;
    // --check-data [DIR]: check every file of the game's data (DIR, else --assets or the
    // usual place) and exit.
    bool checkData = false;
    bool headless = false;
    int64_t ticks = -1;  // headless: ticks to run (-1: default)
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string inputFile;
    int64_t every = 0;  // report every K ticks (0: only at the end)
    std::string screenshot;
    int64_t screenshotTick = -1;  // also when --dump-scene prints
    bool dumpScene = false;
    std::string dataDir;
    std::string assetsDir;  // the game's data (empty: found beside the program)
    int width = 1280, height = 720;
    // Match configuration (what the menu would set).
    int rounds = 0;            // headless: play this many rounds (0: just run ticks)
    std::optional<int> arena;  // an arena number of the catalogue; -1 or -2 in survival
    std::optional<bool> healthBars;
    std::optional<std::vector<std::string>> options;  // gameplay options that are on
    std::optional<Mode> mode;
    int level = 5;                              // computer level 1..9 (cpu and demo)
    std::optional<std::array<int, 2>> weapons;  // blue, red; 0 draws one
    // Replays and the determinism guard.
    std::string recordFile;
    std::string replayFile;
    bool hash = false;    // headless: physics state hash at round ends and at the end
    bool events = false;  // headless: one JSON line per gameplay event

    // A headless run with match choices goes straight to the match; otherwise it starts on
    // the menu, like the game.
    bool startsInMatch() const {
        return rounds > 0 || arena || healthBars || options || mode || weapons ||
               !replayFile.empty();
    }
};

// A flag the parser takes, as --help shows it.
struct OptionFlag {
    const char* section;  // which part of --help
    const char* name;
    const char* alias;  // another spelling, or ""
    const char* value;  // what follows it, or ""
    const char* help;   // lines broken with '\n'
};
// Every flag, in the order --help shows them; the parser refuses any other.
const std::vector<OptionFlag>& OptionFlags();

// Parses argv; on a bad flag fills `error` and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
const char* ModeName(Mode m);
std::optional<Mode> ModeFromName(const std::string& name);

}  // namespace app
