#include "match/Register.hpp"

#include "match/Endgame.hpp"
#include "match/GameBegin.hpp"
#include "match/InGameManag.hpp"
#include "match/RemoveQuitButton.hpp"
#include "match/RoundGo.hpp"
#include "match/SurvivalManage.hpp"
#include "match/WeaponChoose.hpp"

namespace game {

void RegisterMatchTypes(TypeRegistry& r) {
    r.add<GameBegin>("GameBegin");
    r.add<weaponChoose>("weaponChoose");
    r.add<endgame>("endgame");
    r.add<roundGo>("roundGo");
    r.add<inGameManag>("inGameManag");
    r.add<removeQuitButton>("removeQuitButton");
    r.add<SurvivalManage>("SurvivalManage");
}

}  // namespace game
