/*
 * Compares the victory counters with the ones it remembers after each tick, and builds a JSON
 * summary when they have moved. A new scene load is handled first, so that the start tick, arena
 * and weapons belong to the round being measured.
 */
#include "app/RoundWatch.hpp"

#include "app/Report.hpp"
#include "match/GameInterface.hpp"

namespace app {

bool RoundWatch::EndedByZone(sf::World& w) {
    return game::GameInterface(w).round().endedByZone;
}

void RoundWatch::roundStarted(sf::World& w) {
    seenLoads_ = w.sceneLoads();
    // The round's first tick is already counted here, hence the one less: first seen at 101 and
    // ended at 400, it lasted 300 ticks.
    startTick_ = w.clock().tickCount - 1;
    game::RoundSnapshot r = game::GameInterface(w).round();
    arena_ = r.arena;
    weapons_ = r.weapons;
}

bool RoundWatch::tick(sf::World& w) {
    game::GameInterface g(w);
    // A fresh load of the match scene starts a round; its set-up has run by its first tick.
    if (seenLoads_ != w.sceneLoads()) roundStarted(w);
    game::RoundSnapshot r = g.round();
    if (r.victories[0] == blue_ && r.victories[1] == red_) return false;
    // Must be worked out before blue_ takes the new count.
    bool blueWon = r.victories[0] > blue_;
    blue_ = r.victories[0];
    red_ = r.victories[1];
    ++rounds_;
    game::FighterSnapshot f[2];
    int n = g.fighters(f);
    // A fighter absent from the snapshot is reported with 0 health.
    float hp[2] = {0, 0};
    for (int i = 0; i < n; ++i)
        hp[f[i].side == game::EventSide::Red ? 1 : 0] = f[i].hp;
    last_ = nlohmann::ordered_json();
    last_["round"] = rounds_;
    last_["winner"] = blueWon ? "blue" : "red";
    last_["by"] = r.endedByZone ? "zone" : "life";
    last_["ticks"] = w.clock().tickCount - startTick_;
    last_["arena"] = arena_;
    last_["weapons"] = {weapons_[0], weapons_[1]};
    last_["hp"] = {Round4(hp[0]), Round4(hp[1])};
    last_["victories"] = {blue_, red_};
    return true;
}

}  // namespace app
