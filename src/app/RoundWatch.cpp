#include "app/RoundWatch.hpp"

#include "app/Report.hpp"

#include <algorithm>

#include "combat/CharHP.hpp"
#include "match/Endgame.hpp"
#include "match/GameBegin.hpp"
#include "match/WeaponChoose.hpp"
#include "state/GameManager.hpp"

namespace app {

namespace {
float LifeOf(sf::World& w, const char* root) {
    sf::GameObject* o = w.find(root);
    auto* hp = o ? o->get<game::CharHP>() : nullptr;
    return hp ? std::max(0.0f, hp->Hp) : 0.0f;
}
}  // namespace

bool RoundWatch::EndedByZone(const sf::World& w) {
    // A lethal zone that ends a round stops every zone of the arena.
    for (game::endgame* z : w.findAll<game::endgame>(true))
        if (z->STOP) return true;
    return false;
}

void RoundWatch::roundStarted(sf::World& w) {
    seenLoads_ = w.sceneLoads();
    startTick_ = w.clock().tickCount - 1;
    game::GameManager* gm = game::GameManager::instance(w);
    auto* begin = w.findFirst<game::GameBegin>();
    arena_ = begin ? begin->RandomMap : (gm ? gm->map : 0);
    auto* choose = w.findFirst<game::weaponChoose>();
    weapons_[0] = gm ? gm->weaponB : 0;
    weapons_[1] = gm ? gm->weaponR : 0;
    if (choose) {
        if (weapons_[0] == 0) weapons_[0] = choose->Choose1 + 1;
        if (weapons_[1] == 0) weapons_[1] = choose->Choose2 + 1;
    }
}

bool RoundWatch::tick(sf::World& w) {
    game::GameManager* gm = game::GameManager::instance(w);
    if (!gm) return false;
    // A fresh load of the match scene starts a round; its set-up has run by its first tick.
    if (seenLoads_ != w.sceneLoads()) roundStarted(w);
    if (gm->GaucheVictory == blue_ && gm->DroiteVictory == red_) return false;
    bool blueWon = gm->GaucheVictory > blue_;
    blue_ = gm->GaucheVictory;
    red_ = gm->DroiteVictory;
    ++rounds_;
    last_ = nlohmann::ordered_json();
    last_["round"] = rounds_;
    last_["winner"] = blueWon ? "blue" : "red";
    last_["by"] = EndedByZone(w) ? "zone" : "life";
    last_["ticks"] = w.clock().tickCount - startTick_;
    last_["arena"] = arena_;
    last_["weapons"] = {weapons_[0], weapons_[1]};
    last_["hp"] = {Round4(LifeOf(w, "Perso")), Round4(LifeOf(w, "Perso 2"))};
    last_["victories"] = {blue_, red_};
    return true;
}

}  // namespace app
