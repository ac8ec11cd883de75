// A paralysis shot: one fighter's shot (on its weapon layer) that overlaps the other
// fighter's body stiffens the whole figure for `TimeParalyse` seconds. One paralysis at a time.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class disemblr : public Behaviour {
  public:
    Ref<GameObject> ParentStick;  // the paralysed figure
    Ref<GameObject> EffetLier;    // optional look of the paralysis
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;
    bool Eletric = false;  // a paralysis runs
    float TimeParalyse = 1.5f;
    // Optional: only overlaps through this collider count (a shot object that carries other
    // triggers too, like the battle axe's head with its push field).
    Ref<Collider> Zone;

    void OnStart() override { takeSource(); }
    void OnEnable() override { takeSource(); }
    void OverlapBegin(const Overlap& o) override;
    void ElectricChange();
    static void Describe(TypeBuilder<disemblr>& t);

  private:
    void takeSource();
};

}  // namespace game
