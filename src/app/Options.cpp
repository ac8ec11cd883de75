/*
 * Holds the table of command-line flags, prints the help from it and parses the arguments into
 * Options. ParseOptions walks the arguments once, checking each flag against the table and then
 * taking its value in the matching branch. Rules that involve more than one flag wait until the
 * loop is done, so the order of flags on the command line does not matter to them. A failure gives
 * an empty optional and a message in error. The mode names at the end serve both the command line
 * and the JSON of a match configuration.
 */
#include "app/Options.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace app {

namespace {
// Accepts a decimal number only when it fills the whole text and lies in lo..hi; out is untouched
// on failure. The empty text needs its own test, since strtoll would return 0 with end at the
// terminator. errno is cleared first because strtoll sets it on overflow but does not reset it on
// success. "12x" fails because end stops at the x.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// Each row gives section, name, alias, value and help; an absent alias or value is "", not null,
// because callers read its first character. A new flag needs a row here and a branch in
// ParseOptions: without the row it is unknown, without the branch it ends in the "listed but not
// parsed" error. Keep the rows of a section together, as UsageText prints a heading whenever the
// section changes.
const std::vector<OptionFlag>& OptionFlags() {
    static const std::vector<OptionFlag> flags = {
        {"options", "--help", "-h", "", "show this text"},
        {"options", "--version", "", "", "show the version and the commit it was built from"},
        {"options", "--check-data", "", "[DIR]",
         "build every scene and template of the game's data (DIR,\n"
         "else as --assets finds it) and report what is broken;\n"
         "exit code 3 when anything is"},
        {"options", "--headless", "", "", "run without a window"},
        {"options", "--ticks", "", "N",
         "physics ticks to run (headless default 3000, or 30000 for\n"
         "each of --rounds N); in the window: close after N ticks of\n"
         "game time (N / 50 s)"},
        {"options", "--seed", "", "S", "seed of the run's random draws (default 1)"},
        {"options", "--input", "", "FILE",
         "headless: scripted sticks and touches, JSON lines:\n"
         "  {\"tick\":T,\"left\":[x,y]}  {\"tick\":T,\"right\":null}\n"
         "  {\"tick\":T,\"touch\":{\"id\":I,\"phase\":\"began\",\"x\":px,\"y\":py}}\n"
         "or keyed by frame, {\"frame\":F,...} (60 a second; frames\n"
         "go on while a pause stops the ticks)"},
        {"options", "--every", "", "K", "headless: report every K ticks as well as at the end"},
        {"options", "--events", "", "",
         "headless: one JSON line per gameplay event (hit, power,\n"
         "spawn, explosion, paralysis, break, bounce, jump, catch,\n"
         "death, round; in survival also revive and run)"},
        {"options", "--screenshot", "", "FILE.png", "headless: write a picture of the game"},
        {"options", "--dump-scene", "", "",
         "headless: print the scene's objects as JSON lines, with the\n"
         "screen rectangle [x,y,w,h] of each button to tap"},
        {"options", "--at-tick", "", "T",
         "... after tick T (default: at the end); needs --screenshot\n"
         "or --dump-scene"},
        {"options", "--data-dir", "", "DIR",
         "keep settings (and the best score) in DIR instead of the\n"
         "user's data folder"},
        {"options", "--assets", "", "DIR",
         "read the game's data from DIR (default: $SF_ASSETS, else\n"
         "installed beside the program)"},
        {"options", "--size", "", "WxH", "screen size in pixels (default 1280x720)"},
        {"match", "--rounds", "", "N", "headless: play N rounds, one JSON line per round end"},
        {"match", "--arena", "", "N",
         "an arena number of the catalogue (its random arena: a\n"
         "fresh draw each round); in survival -1 (the fortress,\n"
         "the default) or -2 (the temple)"},
        {"match", "--health-bars", "", "on|off",
         "fighters keep the damage they take and show health bars"},
        {"match", "--options", "", "LIST",
         "gameplay options that are on, from gravity,shield,damage\n"
         "(an empty list turns all three off)"},
        {"match", "--mode", "", "duel|cpu|demo|survival|survival2",
         "duel: two players; cpu: you play blue (right stick, arrow\n"
         "keys) against the computer; demo: the computer plays both\n"
         "sides (in the window any key or touch goes to the menu);\n"
         "survival: you against opponents that keep coming back\n"
         "(right stick, arrow keys); survival2: two partners (left\n"
         "half and WASD, right half and arrows). --rounds N plays N\n"
         "runs, one JSON line per run end"},
        {"match", "--level", "", "L", "computer level 1..9 for cpu and demo (default 5)"},
        {"match", "--weapons", "", "B,R",
         "weapon numbers of blue and red (0: a random built weapon)"},
        {"replays", "--record", "", "FILE",
         "write the seed, the match and every tick's input to FILE"},
        {"replays", "--replay", "", "FILE",
         "play FILE back exactly (the match comes from the file)"},
        {"replays", "--hash", "", "",
         "headless: add the physics state hash to each round end\n"
         "and to the last line"},
    };
    return flags;
}

std::string UsageText() {
    std::string text =
        "usage: stickfray [options]\n"
        "\n"
        "Plays Stickfray in a window, starting on the menu. With --headless the same game runs\n"
        "with no window and no sound on a fixed virtual clock (60 frames, 50 physics ticks per\n"
        "second) and prints what happens as JSON lines, each naming its scene. Bad flags exit\n"
        "with code 2, broken game data with 3, a headless run whose printed lines could not all\n"
        "be written (the output closed early) or whose screenshot failed with 1.\n";
    // A section used in the table must have a title here, because at() throws for a key it does
    // not find.
    const std::map<std::string, std::string> titles = {
        {"options", "options:"},
        {"match",
         "match (what the menu would choose; any of these starts a headless run in the match\n"
         "instead of the menu):"},
        {"replays", "replays (in the window, R watches the last round again):"},
    };
    // No row has an empty section, so the first row prints its heading too.
    const char* section = "";
    for (const OptionFlag& f : OptionFlags()) {
        if (std::string(section) != f.section) {
            section = f.section;
            text += "\n" + titles.at(section) + "\n";
        }
        std::string head = std::string(f.name) + (*f.alias ? std::string(", ") + f.alias : "") +
                           (*f.value ? std::string(" ") + f.value : "");
        // Help text starts in column 25: two spaces, then the head padded to 23. "--help, -h" has
        // 10 characters and gets 13 spaces; "--screenshot FILE.png" has 21, the longest that fits,
        // and gets 2. Longer heads must take the other branch, since the unsigned subtraction
        // would wrap past 23.
        const std::string indent(25, ' ');
        text += "  " + head;
        // The help beside a short head, below a long one.
        text += head.size() <= 21 ? std::string(23 - head.size(), ' ') : "\n" + indent;
        // The table's help texts hold bare line breaks; the indent is added after each one here,
        // so that rows need not know the column.
        for (const char* c = f.help; *c; ++c) {
            text += *c;
            if (*c == '\n') text += indent;
        }
        text += "\n";
    }
    return text;
}

// Flags that are given twice overwrite the earlier value. --help and --version only set a field,
// so a bad flag elsewhere on the line still fails the parse.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto& flags = OptionFlags();
        // Names must match exactly, so "--seed=5" is unknown; the value has to be the next
        // argument. The test for an empty alias keeps an empty argument from matching rows without
        // one.
        if (std::none_of(flags.begin(), flags.end(), [&](const OptionFlag& f) {
                return a == f.name || (*f.alias && a == f.alias);
            })) {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
        // Takes the next argument as it is, so that "-1" can follow --arena, and moves i on so
        // that the loop does not read it as a flag. a still refers to the flag itself, which the
        // messages name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int64_t lo, int64_t hi, int64_t& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, lo, hi, out)) {
                error = a + " takes a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not '" + v + "'";
                return false;
            }
            return true;
        };
        int64_t n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--check-data") {
            o.checkData = true;
            // The folder is optional: the next argument is taken unless it starts with "--". An
            // empty argument is taken too and then refused below.
            if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
                o.assetsDir = args[++i];
                if (o.assetsDir.empty()) {
                    error = "--check-data takes a folder";
                    return std::nullopt;
                }
            }
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--ticks") {
            if (!number(0, 100000000, o.ticks)) return std::nullopt;
        } else if (a == "--seed") {
            // The upper limit is that of the signed type ParseInt works in, though the seed is
            // stored unsigned.
            if (!number(0, INT64_MAX, n)) return std::nullopt;
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--every") {
            // Starts at 1, so a reporting interval of 0 is refused.
            if (!number(1, 100000000, o.every)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--dump-scene") {
            o.dumpScene = true;
        } else if (a == "--at-tick") {
            if (!number(0, 100000000, o.screenshotTick)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
            if (o.assetsDir.empty()) {
                error = "--assets needs a folder";
                return std::nullopt;
            }
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
            // "800x600x2" fails on "600x2", and "800x" fails on the empty height.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) ||
                !ParseInt(v.substr(x + 1), 64, 8192, h)) {
                error = "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not '" + v + "'";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--rounds") {
            // 0 is refused here because ConfigFromOptions takes o.rounds above 0 as a request for
            // rounds.
            if (!number(1, 100000, n)) return std::nullopt;
            o.rounds = static_cast<int>(n);
        } else if (a == "--arena") {
            // Only the overall range is checked here; whether the sign suits the mode is decided
            // after the loop, as --mode may come later.
            if (!number(-2, 9999, n)) return std::nullopt;
            o.arena = static_cast<int>(n);
        } else if (a == "--health-bars") {
            std::string v;
            if (!value(v)) return std::nullopt;
            if (v != "on" && v != "off") {
                error = "--health-bars takes on or off, not '" + v + "'";
                return std::nullopt;
            }
            o.healthBars = v == "on";
        } else if (a == "--options") {
            std::string v;
            if (!value(v)) return std::nullopt;
            std::vector<std::string> list;
            size_t start = 0;
            // The bound includes v.size() so that a trailing comma works: for "shield," start
            // becomes 7, where substr still gives an empty item, which is skipped.
            // "gravity,damage" yields the text before index 7 and then the text from index 8.
            while (start <= v.size()) {
                size_t comma = v.find(',', start);
                std::string item =
                    v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!item.empty()) {
                    if (item != "gravity" && item != "shield" && item != "damage") {
                        error = "--options lists gravity, shield and damage, not '" + item + "'";
                        return std::nullopt;
                    }
                    list.push_back(item);
                }
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // Set even when the list is empty, which ChoiceFromConfig turns into all three options
            // off rather than no choice.
            o.options = list;
        } else if (a == "--mode") {
            std::string v;
            if (!value(v)) return std::nullopt;
            o.mode = ModeFromName(v);
            if (!o.mode) {
                error = "--mode takes duel, cpu, demo, survival or survival2, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--level") {
            if (!number(1, 9, n)) return std::nullopt;
            o.level = static_cast<int>(n);
        } else if (a == "--weapons") {
            std::string v;
            if (!value(v)) return std::nullopt;
            size_t comma = v.find(',');
            int64_t b = 0, r = 0;
            // "3,0" gives blue weapon 3 and red a random one. A third number fails, since "4,5"
            // after the first comma is not a whole number. Whether a weapon exists is left to
            // CheckWeapons, which has the game loaded.
            if (comma == std::string::npos || !ParseInt(v.substr(0, comma), 0, 9999, b) ||
                !ParseInt(v.substr(comma + 1), 0, 9999, r)) {
                error = "--weapons takes two weapon numbers as B,R, not '" + v + "'";
                return std::nullopt;
            }
            o.weapons = std::array<int, 2>{static_cast<int>(b), static_cast<int>(r)};
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--hash") {
            o.hash = true;
        } else if (a == "--events") {
            o.events = true;
        } else {
            // Reached when a flag has a row in OptionFlags but no branch above.
            error = "option '" + a + "' is listed but not parsed";
            return std::nullopt;
        }
    }
    auto given = [&](const char* f) {
        for (const std::string& a : args)
            if (a == f) return true;
        return false;
    };
    // With no --mode this is false, so --arena -1 alone is refused below, just as --arena 3 is
    // with --mode survival.
    bool survival = o.mode && IsSurvival(*o.mode);
    if (o.arena && survival && *o.arena >= 0) {
        error =
            "survival is played on a survival arena (-1 or -2), not " + std::to_string(*o.arena);
        return std::nullopt;
    }
    if (o.arena && !survival && *o.arena < 0) {
        error = "arena " + std::to_string(*o.arena) + " is a survival arena: it needs --mode " +
                "survival or survival2";
        return std::nullopt;
    }
    // The level has a default that is itself a legal level, so o.level cannot show whether the
    // flag was used; the arguments are searched instead.
    if (given("--level") && o.mode != Mode::Cpu && o.mode != Mode::Demo) {
        error = "--level needs --mode cpu or --mode demo";
        return std::nullopt;
    }
    // This comes before the --headless check, so --replay with --rounds in a window reports the
    // clash with the replay first.
    if (!o.replayFile.empty()) {
        // A replay brings its own match; only what is printed can be chosen.
        for (const char* f :
             {"--seed", "--input", "--ticks", "--rounds", "--arena", "--health-bars", "--options",
              "--mode", "--level", "--weapons", "--size"})
            if (given(f)) {
                error = std::string(f) +
                        " cannot be used with --replay: the match comes from the replay file";
                return std::nullopt;
            }
    }
    if (!o.headless) {
        // --ticks is not in this list because a window accepts it too; the same goes for --record
        // and --replay.
        for (const char* f : {"--every", "--at-tick", "--screenshot", "--rounds", "--input",
                              "--hash", "--dump-scene", "--events"})
            for (const std::string& a : args)
                if (a == f) {
                    error = std::string(f) + " needs --headless";
                    return std::nullopt;
                }
    }
    // A negative tick means that --at-tick was not used, so 0 counts as a real request.
    if (o.screenshotTick >= 0 && o.screenshot.empty() && !o.dumpScene) {
        error = "--at-tick needs --screenshot or --dump-scene";
        return std::nullopt;
    }
    return o;
}

// These names are also written into configurations by toJson, so changing one makes files that
// hold the old name unreadable. The return after the switch serves values that match no case.
const char* ModeName(Mode m) {
    switch (m) {
        case Mode::Duel:
            return "duel";
        case Mode::Cpu:
            return "cpu";
        case Mode::Demo:
            return "demo";
        case Mode::Survival:
            return "survival";
        case Mode::Survival2:
            return "survival2";
    }
    return "duel";
}

std::optional<Mode> ModeFromName(const std::string& name) {
    // Compares with ModeName, so the spelling lives in one place, and case counts: "Duel" is not
    // found. A new mode must be added to this list as well as to the switch, or its name will not
    // be recognised.
    for (Mode m : {Mode::Duel, Mode::Cpu, Mode::Demo, Mode::Survival, Mode::Survival2})
        if (name == ModeName(m)) return m;
    return std::nullopt;
}

}  // namespace app
