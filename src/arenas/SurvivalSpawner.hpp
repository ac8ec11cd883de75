// Brings the survival opponents into the course. It keeps a pool of opponents built from one
// template; at start a first wave comes in, and one more opponent may fight at once for every
// few points scored, up to the pool. An opponent that has died and been revived (UnitLife) is
// brought back in the same way.
//
// Where an opponent comes in: 14 to 19 units to the side of a human (beyond the reach of any
// hand weapon, inside the camera's view of a wide screen and at its edge on a narrow one),
// dropping from a few units above the surface found at the humans' level there, in a puff of
// dust. The side is drawn at random; the other side is taken when the drawn one is off the
// course or too near the other human.
//
// An opponent left far behind (more than LeashDistance from every human, out of sight) is
// taken out and brought in again near them in the same way, so that the fight follows the
// humans along the course.
#pragma once

#include <vector>

#include "combat/Barre.hpp"
#include "combat/UnitLife.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class SurvivorMapGeneration;

class SurvivalSpawner : public Behaviour {
  public:
    TemplateRef Opponent;                      // the opponent template
    int32_t PoolSize = 5;                      // opponents that can fight at once, at most
    int32_t FirstWave = 2;                     // opponents fighting from the start
    int32_t PointsPerOpponent = 6;             // one more opponent for every this many points
    float SpawnGap = 0.6f;                     // seconds between two arrivals
    float MinDistance = 14, MaxDistance = 19;  // from every human, along x
    float DropHeight = 8;                      // above the surface where the opponent comes in
    Ref<GameObject> ArrivalEffect;             // a puff where an opponent comes in
    float LeashDistance = 30;                  // farther than this from every human: brought closer

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<SurvivalSpawner>& t);

    // How many opponents should be fighting now.
    int wanted() const;
    const std::vector<Ref<UnitLife>>& pool() const { return pool_; }
    // The place an opponent would come in now (root position), false when there is no human.
    bool spawnPoint(Vec2& out);

  private:
    void bringIn(UnitLife& opponent);
    // Distance from the opponent's torso to the nearest living human (-1 when there is none).
    float distanceToHumans(UnitLife& opponent) const;
    float surfaceBelow(float x, float top);
    std::vector<Ref<UnitLife>> pool_;
    std::vector<Ref<CharHP>> humans_;
    Ref<GameObject> waiting_;  // inactive holder of opponents that never came in yet
    Ref<barre> score_;
    Ref<SurvivorMapGeneration> course_;
    int32_t cooldown_ = 0;
    size_t leashNext_ = 0;  // the opponent checked for being left behind next
};

}  // namespace game
