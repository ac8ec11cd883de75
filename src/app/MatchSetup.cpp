#include "app/MatchSetup.hpp"

#include <algorithm>

namespace app {

void ApplyMatchOptions(const Options& o, game::GameManager& gm) {
    if (o.arena) gm.map = *o.arena;
    if (o.healthBars) gm.HealthBar = *o.healthBars;
    if (o.options) {
        auto on = [&](const char* n) {
            return std::find(o.options->begin(), o.options->end(), n) != o.options->end();
        };
        gm.Gravity = on("gravity");
        gm.EnergyShield = on("shield");
        gm.Damage = on("damage");
    }
}

}  // namespace app
