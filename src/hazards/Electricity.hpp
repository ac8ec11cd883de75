// An electric field: a stick figure that enters it loses every collider and falls through
// everything, its bodies stiff. A figure the field has dropped is given up once its torso has
// fallen below `FallLimit`, or `DropTime` seconds after the drop at the latest (without
// gravity it only drifts away): its life goes to 0, so the round ends instead of the figure
// falling or floating for ever.
#pragma once

#include <array>

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class electricity : public Behaviour {
  public:
    Ref<GameObject> ParentStick;  // the last stick figure hit
    Ref<SoundPlayer> source;
    ClipRef PowerAbility1;
    float FallLimit = -14;  // world height below which a dropped figure is dead
    float DropTime = 3;     // seconds after which a dropped figure is dead wherever it is

    void OnStart() override;
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<electricity>& t);

  private:
    void watch(GameObject* figure);
    struct Dropped {
        Ref<GameObject> figure;
        int32_t ticks = 0;  // since the drop
    };
    std::array<Dropped, 4> dropped_;
};

}  // namespace game
