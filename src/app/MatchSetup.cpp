/*
 * Translates a match configuration into the game's own choice structure and checks it against what
 * the game has built. The choices are applied before the match scene loads, while CheckWeapons
 * needs that scene loaded. InstallMode leaves a hook on the world that acts again after each load.
 */
#include "app/MatchSetup.hpp"

#include <algorithm>

namespace app {

game::MatchChoice ChoiceFromConfig(const MatchConfig& c) {
    game::MatchChoice g;
    g.arena = c.arena;
    g.healthBars = c.healthBars;
    // An unset list leaves g.options unset, while a list sets all three flags: gravity and damage
    // give {true, false, true}, and an empty list gives three times false.
    if (c.options) {
        auto on = [&](const char* n) {
            return std::find(c.options->begin(), c.options->end(), n) != c.options->end();
        };
        g.options = game::MatchChoice::Options{on("gravity"), on("shield"), on("damage")};
    }
    if (c.mode) switch (*c.mode) {
            case Mode::Duel:
                g.players = game::Players::Two;
                break;
            case Mode::Cpu:
                g.players = game::Players::VersusComputer;
                break;
            case Mode::Demo:
                g.players = game::Players::ComputerBoth;
                break;
            case Mode::Survival:
                g.players = game::Players::Survival;
                break;
            case Mode::Survival2:
                g.players = game::Players::SurvivalTwo;
                break;
        }
    g.level = c.level;
    g.weapons = c.weapons;
    return g;
}

bool ApplyMatchOptions(const MatchConfig& c, sf::World& w) {
    return game::GameInterface(w).apply(ChoiceFromConfig(c));
}

void InstallMode(sf::World& w, const MatchConfig& c) {
    // An unset mode also differs from Demo, so it clears the hook as well.
    if (c.mode != Mode::Demo) {
        w.onSceneLoaded = nullptr;
        return;
    }
    // The hook captures nothing, so it does not depend on c staying alive. It also runs for the
    // menu scene, hence the test of the name.
    w.onSceneLoaded = [](sf::World& world) {
        if (world.activeSceneName() == "duel") game::GameInterface(world).computerPlaysBoth();
    };
}

bool CheckWeapons(sf::World& w, const MatchConfig& c, std::string& error) {
    game::GameInterface g(w);
    // Survival arenas have a check of their own; both branches go on to the weapons when the arena
    // passes.
    if (c.mode && IsSurvival(*c.mode)) {
        if (c.arena && !g.survivalArenaChoosable(*c.arena)) {
            error = "arena " + std::to_string(*c.arena) +
                    " is not a survival arena of the catalogue, or not built yet";
            return false;
        }
    } else if (c.arena && !g.arenaChoosable(*c.arena)) {
        std::string list;
        for (int a : g.builtArenas())
            list += (list.empty() ? "" : ", ") + std::to_string(a);
        error = "arena " + std::to_string(*c.arena) +
                " is not an arena of the catalogue, or not built yet; built arenas: " +
                (list.empty() ? "none" : list) + ", or the random arena";
        return false;
    }
    if (!c.weapons) return true;
    if (!g.assignsWeapons()) return true;
    std::vector<int> built = g.builtWeapons();
    std::string builtList;
    for (int n : built)
        builtList +=
            (builtList.empty() ? "" : ", ") + std::to_string(n) + " (" + g.weaponName(n) + ")";
    for (int side = 0; side < 2; ++side) {
        int n = (*c.weapons)[static_cast<size_t>(side)];
        // Side 0 is blue and side 1 red. With weapons 0,12 blue is skipped as random and only 12
        // is looked up, for red.
        if (n == 0 || g.weaponBuilt(n, side == 1)) continue;
        error = "weapon " + std::to_string(n) + " (" + g.weaponName(n) + ") of the " +
                (side == 0 ? "blue" : "red") + " fighter is not built yet; built weapons: " +
                (builtList.empty() ? "none" : builtList) + ", or 0 for a random one";
        return false;
    }
    return true;
}

}  // namespace app
