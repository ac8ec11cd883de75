// The energy-shield bubble: grows to `sizeMax`, then shrinks by one at each weapon hit.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class BouclierAbility : public Behaviour {
  public:
    float baseSize = 0;
    float size = 0;
    float sizeMax = 6;
    float growFactor = 0.5f;
    bool attackedShield = false;
    bool reachMaxSize = false;

    void OnStart() override { baseSize = gameObject().localScale().x; }
    void OnEnable() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<BouclierAbility>& t);

  private:
    void applyScale() { gameObject().setLocalScale({size, size, size}); }
};

}  // namespace game
