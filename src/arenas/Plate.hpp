// A plate that drops into place shortly after the arena appears: 0.2 s in, it moves down by
// 8 to 10 units and turns 45 degrees.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class plate : public Behaviour {
  public:
    void OnStart() override { Invoke("Dep", 0.2f); }
    void Dep();
    static void Describe(TypeBuilder<plate>& t) { t.method("Dep", &plate::Dep); }
};

}  // namespace game
