// Everything a run's match is made of: the seed, how it starts, the menu's choices and how
// long a headless run lasts. A replay file carries one, so that the match can be rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.hpp"
#include "engine/core/Math.hpp"

namespace app {

struct MatchConfig {
    uint64_t seed = 1;
    // "duel": straight into the match; "menu": the menu scene, or the match when the menu
    // scene has no menu in it.
    std::string start = "duel";
    std::optional<Mode> mode;
    int level = 5;
    std::optional<std::array<int, 2>> weapons;
    std::optional<int> arena;
    std::optional<bool> healthBars;
    std::optional<std::vector<std::string>> options;
    int rounds = 0;      // headless: rounds to play (0: run ticks)
    int64_t ticks = -1;  // headless: ticks to run at most (-1: as long as the input lasts)
    sf::Vec2 screen{1280, 720};

    nlohmann::ordered_json toJson() const;
    // False with a message when `j` is not a configuration.
    static bool FromJson(const nlohmann::json& j, MatchConfig& out, std::string& error);
};

// The configuration a command line asks for (headless run length included).
MatchConfig ConfigFromOptions(const Options& o);

}  // namespace app
