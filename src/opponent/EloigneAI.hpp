// A danger sensor: a trigger area of an arena in front of a lethal zone. When a body part of
// the red fighter (layer 11), or of the blue one (layer 8) while the computer plays it, enters
// it, the fighter's AiManaj gets the escape direction; the sensor then switches its box off
// and re-arms 1.2 s later.
#pragma once

#include "state/GameManager.hpp"

namespace game {

class EloigneAI : public Behaviour {
  public:
    Vec2 dirRepousse;
    Ref<GameManager> gManag;
    bool desactive = false;
    bool active = false;
    Ref<GameObject> AiCollision;

    void OnStart() override;
    void OverlapBegin(const Overlap& o) override;
    void PhysicsTick() override;
    void activeObject() { active = true; }
    static void Describe(TypeBuilder<EloigneAI>& t);
};

}  // namespace game
