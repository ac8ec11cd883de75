// A one-shot pick-up that makes the group that first touches it 1.3 times larger.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class ColideResetJump : public Behaviour {
  public:
    bool mutation = true;
    Ref<GameObject> Stickman;

    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<ColideResetJump>& t);
};

}  // namespace game
