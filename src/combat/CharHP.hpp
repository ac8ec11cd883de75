// A fighter's life record, on the fighter's root object.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class CharHP : public Behaviour {
  public:
    float Hp = 1;          // 1 is full life; 0 or less is dead; never clamped by writers
    Ref<RigidBody> corps;  // the torso, pushed by limb hits and lethal zones

    static void Describe(TypeBuilder<CharHP>& t) {
        t.field("Hp", &CharHP::Hp, "life: 1 full, 0 or less dead")
            .field("corps", &CharHP::corps, "the fighter's torso");
    }
};

}  // namespace game
