// Base of the arena's lethal zones: a round end switches every zone's colliders off.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class LethalZone : public Behaviour {
  public:
    // This zone ended the round.
    virtual bool endedRound() const { return false; }
    void disableColliders() {
        for (auto& c : gameObject().components())
            if (auto* col = dynamic_cast<Collider*>(c.get())) col->setEnabled(false);
    }
};

}  // namespace game
