/*
 * Enters the match behaviours in the type registry, pairing each class with a string that repeats
 * its name letter for letter, small first letters included.
 */
#include "match/Register.hpp"

#include "match/Endgame.hpp"
#include "match/FloorFill.hpp"
#include "match/GameBegin.hpp"
#include "match/HitFeedback.hpp"
#include "match/InGameManag.hpp"
#include "match/InputHint.hpp"
#include "match/PowerGlow.hpp"
#include "match/RemoveQuitButton.hpp"
#include "match/RoundGo.hpp"
#include "match/SkyBand.hpp"
#include "match/SkyFloor.hpp"
#include "match/SurvivalManage.hpp"
#include "match/WeaponChoose.hpp"

namespace game {

// Nothing ties the strings to the classes: renaming a class leaves its registered name as it was.
// A new type needs its header above and one line here.
void RegisterMatchTypes(TypeRegistry& r) {
    r.add<GameBegin>("GameBegin");
    r.add<weaponChoose>("weaponChoose");
    r.add<endgame>("endgame");
    r.add<roundGo>("roundGo");
    r.add<inGameManag>("inGameManag");
    r.add<removeQuitButton>("removeQuitButton");
    r.add<SurvivalManage>("SurvivalManage");
    r.add<SkyBand>("SkyBand");
    r.add<SkyFloor>("SkyFloor");
    r.add<FloorFill>("FloorFill");
    r.add<InputHint>("InputHint");
    r.add<HitFeedback>("HitFeedback");
    r.add<PowerGlow>("PowerGlow");
}

}  // namespace game
