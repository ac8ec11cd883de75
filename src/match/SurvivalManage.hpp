// Wires a survival run together when the match scene loads: the survival interface, the
// humans' health bars, what one-player survival does without, and, a moment later, the
// opponents. In a duel it does nothing.
#pragma once

#include <vector>

#include "combat/Barre.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "state/GameManager.hpp"

namespace game {

class SurvivalManage : public Behaviour {
  public:
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;
    std::vector<Ref<GameObject>> ObjectEnleve;  // removed in one-player survival
    Ref<barre> barre1, barre2;                  // the first and second human's bars
    Ref<GameObject> createAI;                   // brings the opponents in; authored inactive
    Ref<GameObject> Interface;  // the survival bars and end screen, shown in survival only

    void OnLoad() override;
    void Create();
    static void Describe(TypeBuilder<SurvivalManage>& t);
};

}  // namespace game
