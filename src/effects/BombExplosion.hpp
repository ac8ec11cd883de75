// Bombs: a fuse that sets off its explosion, a bomb that explodes on contact or at the end of
// its time, and the effect it switches on.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class BombEffector : public Behaviour {
  public:
    Ref<GameObject> Effet;
    void OnEnable() override {
        if (GameObject* e = Effet.get()) e->setActive(true);
    }
    static void Describe(TypeBuilder<BombEffector>& t) { t.field("Effet", &BombEffector::Effet); }
};

class BombExplosion : public Behaviour {
  public:
    Ref<GameObject> Explosion, Fumer;
    Ref<SoundPlayer> source;
    ClipRef PowerAbilityEXPLOSE;
    int32_t time = 0;
    int32_t timeToDesactive = 0;
    bool explose = false;
    bool MegaBomb = false;
    void OnStart() override;
    void OnEnable() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<BombExplosion>& t);

  private:
    void setLook(bool on);
};

class TimeBomb : public Behaviour {
  public:
    Ref<GameObject> Explosion;
    Ref<GameObject> TimeBombe;
    int32_t timeToActivate = 0;
    Ref<RigidBody> rb;
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;
    bool explosion = false;
    void OnStart() override;
    void Bommbedelay();
    static void Describe(TypeBuilder<TimeBomb>& t);
};

}  // namespace game
