/*
 * Turns a match configuration into JSON and back, and derives one from the command line. toJson
 * writes each key even when its choice is unset, because FromJson refuses an object with a key
 * missing. FromJson then checks type and range field by field and stops at the first bad one with
 * a message. An unset choice is null in the JSON and an empty optional in the structure.
 */
#include "app/MatchConfig.hpp"

#include <climits>
#include <cmath>

#include "engine/platform/Files.hpp"

namespace app {

using json = nlohmann::json;

nlohmann::ordered_json MatchConfig::toJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["start"] = start;
    j["mode"] = mode ? json(ModeName(*mode)) : json(nullptr);
    j["level"] = level;
    j["weapons"] = nullptr;
    if (weapons) j["weapons"] = {(*weapons)[0], (*weapons)[1]};
    j["arena"] = arena ? json(*arena) : json(nullptr);
    j["healthBars"] = healthBars ? json(*healthBars) : json(nullptr);
    j["options"] = nullptr;
    if (options) {
        // An empty list is written as [], not null: [] turns all three options off, while null
        // leaves the choice unmade.
        j["options"] = nlohmann::ordered_json::array();
        for (const std::string& s : *options)
            j["options"].push_back(s);
    }
    j["rounds"] = rounds;
    j["ticks"] = ticks;
    j["screen"] = {screen.x, screen.y};
    return j;
}

using sf::WholeIn;

bool MatchConfig::FromJson(const json& j, MatchConfig& c, std::string& error) {
    auto bad = [&](const std::string& why) {
        error = "match configuration: " + why;
        return false;
    };
    if (!j.is_object()) return bad("not an object");
    static const char* const kKeys[] = {"seed",    "start", "mode",       "level",
                                        "weapons", "arena", "healthBars", "options",
                                        "rounds",  "ticks", "screen"};
    // This check must come first: operator[] on a const json object has undefined behaviour for a
    // key that is not there.
    for (const char* k : kKeys)
        if (!j.contains(k)) return bad(std::string("\"") + k + "\" is missing");
    // Old values are dropped here, so a failure further down leaves c partly filled; use it only
    // when the result is true.
    c = MatchConfig();
    // The parser stores a plain non-negative integer as unsigned, so -1 and 1.0 are both refused.
    if (!j["seed"].is_number_unsigned()) return bad("\"seed\" is not a whole number");
    c.seed = j["seed"].get<uint64_t>();
    if (!j["start"].is_string()) return bad("\"start\" is not text");
    c.start = j["start"].get<std::string>();
    if (c.start != "duel" && c.start != "menu") return bad("unknown start '" + c.start + "'");
    if (!j["mode"].is_null()) {
        // The assignment inside the test keeps the parsed mode; an unknown name gives an empty
        // optional, which reads as false.
        if (!j["mode"].is_string() || !(c.mode = ModeFromName(j["mode"].get<std::string>())))
            return bad("unknown mode");
    }
    int64_t n = 0;
    if (!WholeIn(j["level"], 1, 9, n)) return bad("\"level\" is not 1..9");
    c.level = static_cast<int>(n);
    if (!j["weapons"].is_null()) {
        const json& w = j["weapons"];
        if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() ||
            !w[1].is_number_integer())
            return bad("\"weapons\" is not [blue, red]");
        int64_t b = 0, r = 0;
        if (!WholeIn(w[0], 0, INT32_MAX, b) || !WholeIn(w[1], 0, INT32_MAX, r))
            return bad("a weapon number is negative or too large");
        c.weapons = std::array<int, 2>{static_cast<int>(b), static_cast<int>(r)};
    }
    if (!j["arena"].is_null()) {
        if (!j["arena"].is_number_integer()) return bad("\"arena\" is not a number");
        if (!WholeIn(j["arena"], 0, INT32_MAX, n)) return bad("\"arena\" is negative or too large");
        c.arena = static_cast<int>(n);
    }
    if (!j["healthBars"].is_null()) {
        if (!j["healthBars"].is_boolean()) return bad("\"healthBars\" is not true or false");
        c.healthBars = j["healthBars"].get<bool>();
    }
    if (!j["options"].is_null()) {
        if (!j["options"].is_array()) return bad("\"options\" is not a list");
        std::vector<std::string> list;
        for (const json& e : j["options"]) {
            if (!e.is_string()) return bad("\"options\" holds something that is not text");
            std::string s = e.get<std::string>();
            if (s != "gravity" && s != "shield" && s != "damage")
                return bad("unknown option '" + s + "'");
            list.push_back(s);
        }
        c.options = list;
    }
    if (!WholeIn(j["rounds"], 0, 100000, n)) return bad("\"rounds\" is not 0..100000");
    c.rounds = static_cast<int>(n);
    // As many ticks as a headless run may be given (-1: a window's, as long as its input).
    if (!WholeIn(j["ticks"], -1, 100000000, c.ticks)) return bad("\"ticks\" is not -1..100000000");
    const json& s = j["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
        return bad("\"screen\" is not [width, height]");
    double w = s[0].get<double>(), h = s[1].get<double>();
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!(w >= 1 && w <= 32768 && h >= 1 && h <= 32768))
        return bad("\"screen\" is not a screen size");
    c.screen = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

MatchConfig ConfigFromOptions(const Options& o) {
    MatchConfig c;
    c.seed = o.seed;
    c.mode = o.mode;
    c.level = o.level;
    c.weapons = o.weapons;
    c.arena = o.arena;
    c.healthBars = o.healthBars;
    c.options = o.options;
    c.rounds = o.headless ? o.rounds : 0;
    // A headless run takes o.ticks when it is 0 or more, else 30000 for each round, else 3000:
    // three rounds without --ticks give 90000. The LL keeps the product in 64 bits.
    c.ticks =
        o.headless ? (o.ticks >= 0 ? o.ticks : (o.rounds > 0 ? 30000LL * o.rounds : 3000)) : -1;
    c.screen = {static_cast<float>(o.width), static_cast<float>(o.height)};
    // The game starts on its menu; match choices on the command line go straight to a match.
    c.start = (!o.headless && !o.mode && !o.weapons && !o.arena && !o.healthBars && !o.options) ||
                      (o.headless && !o.startsInMatch())
                  ? "menu"
                  : "duel";
    return c;
}

}  // namespace app
