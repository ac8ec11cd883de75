// A scythe flame on its way: it flies to its target in frame time (faster from far away),
// turned along its flight; on arrival it goes out and tells its scythe.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;
class Faux;

class Follow : public Behaviour {
  public:
    Ref<GameObject> Cible;
    float speed = 0;
    float angleRot = 0;
    Vec2 dist;
    Ref<Faux> f;

    void FrameTick() override;
    static void Describe(TypeBuilder<Follow>& t);

    // Arrival: the flame goes out.
    void arrive();
};

}  // namespace game
