// A mine: a fighter's body or a weapon that touches it arms it; three ticks later it hides
// and shows its blast where it lay. Showing it again re-arms it.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class Trap : public Behaviour {
  public:
    Ref<GameObject> piege;  // the visible mine (its sprite is tinted)
    bool Etat = false;      // triggered
    int32_t timeDisapear = 0;
    Color ColorGrenade = Color(1, 0.2f, 0.1f, 1);
    Ref<GameObject> Explose;  // the blast
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;

    void OnStart() override;
    void OnEnable() override { reset(); }
    void OnDisable() override { reset(); }
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<Trap>& t);

  private:
    void reset();
    void tint(const Color& c);
    void takeSource();
};

}  // namespace game
