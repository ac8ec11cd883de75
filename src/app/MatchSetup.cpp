#include "app/MatchSetup.hpp"

#include <algorithm>

#include "fighter/PlayerDirection.hpp"
#include "match/WeaponChoose.hpp"
#include "state/WeaponTable.hpp"

namespace app {

void ApplyMatchOptions(const MatchConfig& c, game::GameManager& gm) {
    if (c.arena) gm.map = *c.arena;
    if (c.healthBars) gm.HealthBar = *c.healthBars;
    if (c.options) {
        auto on = [&](const char* n) {
            return std::find(c.options->begin(), c.options->end(), n) != c.options->end();
        };
        gm.Gravity = on("gravity");
        gm.EnergyShield = on("shield");
        gm.Damage = on("damage");
    }
    if (c.mode) {
        gm.OnePlayer = *c.mode != Mode::Duel;
        gm.Survival = false;
        gm.TwoPlayerSurvival = false;
        if (*c.mode != Mode::Duel) gm.AiLevel = c.level;
    }
    if (c.weapons) {
        gm.weaponB = (*c.weapons)[0];
        gm.weaponR = (*c.weapons)[1];
    }
}

void InstallMode(sf::World& w, const MatchConfig& c) {
    if (c.mode != Mode::Demo) {
        w.onSceneLoaded = nullptr;
        return;
    }
    w.onSceneLoaded = [](sf::World& world) {
        if (world.activeSceneName() != "duel") return;
        for (game::PlayerDirection* pd : world.findAll<game::PlayerDirection>(true))
            if (pd->IsHuman) pd->AiMaster = true;
    };
}

bool CheckWeapons(sf::World& w, const MatchConfig& c, std::string& error) {
    if (!c.weapons) return true;
    auto* choose = w.findFirst<game::weaponChoose>(true);
    if (!choose) return true;  // nothing equips weapons in this scene
    std::string builtList;
    for (int n = 1; n <= game::kWeaponCount; ++n)
        if (choose->built(n, false) && choose->built(n, true))
            builtList += (builtList.empty() ? "" : ", ") + std::to_string(n) + " (" +
                         game::WeaponTable()[static_cast<size_t>(n)].name + ")";
    for (int side = 0; side < 2; ++side) {
        int n = (*c.weapons)[static_cast<size_t>(side)];
        if (n == 0 || choose->built(n, side == 1)) continue;
        error = "weapon " + std::to_string(n) + " (" +
                game::WeaponTable()[static_cast<size_t>(n)].name + ") of the " +
                (side == 0 ? "blue" : "red") + " fighter is not built yet; built weapons: " +
                (builtList.empty() ? "none" : builtList) + ", or 0 for a random one";
        return false;
    }
    return true;
}

bool SceneHasMenu(const sf::World& w) {
    for (sf::Behaviour* b : w.findAll<sf::Behaviour>(true))
        if (b->type().name == "MenuManager") return true;
    return false;
}

}  // namespace app
