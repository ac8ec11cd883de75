// Blasts and bursts: a blast that grows until it meets a fighter, a growing damage circle,
// switches that show a push field or an effect, bombs with fuses and rising ground bursts.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;
class GameManager;

// A blast whose scale goes up by 1 per tick while timeToReset is below 2 and holds while it counts
// down.
class explosion : public Behaviour {
  public:
    // Lets only the first accepted touch start the pause.
    bool STOP = false;
    int32_t timeToReset = 1;
    // Both the start size and the running size: it is raised in place, so the authored value is
    // not kept.
    float taille = 0;
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& o) override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<explosion>& t) {
        t.field("taille", &explosion::taille, "start size (scale)")
            .field("timeToReset", &explosion::timeToReset);
    }
};

// Keeps the authored scale in tailleFixe and the running one in taille, so that reset() can always
// go back to the start.
class explosionHitBox : public Behaviour {
  public:
    float tailleFixe = 0;
    float taille = 0;
    float Inc = 0;
    void OnStart() override { reset(); }
    void OnEnable() override { reset(); }
    // The scale is restored on hiding too, so a reused circle does not appear at its last, larger
    // size.
    void OnDisable() override { reset(); }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<explosionHitBox>& t) {
        t.field("tailleFixe", &explosionHitBox::tailleFixe, "start scale")
            .field("Inc", &explosionHitBox::Inc, "growth of the scale per tick");
    }

  private:
    void reset();
};

// Acts on enable, so the push field is switched on again each time the blast is reused.
class explsionActiveKnockBack : public Behaviour {
  public:
    Ref<GameObject> KnockBack;
    void OnEnable() override {
        if (GameObject* k = KnockBack.get()) k->setActive(true);
    }
    static void Describe(TypeBuilder<explsionActiveKnockBack>& t) {
        t.field("KnockBack", &explsionActiveKnockBack::KnockBack, "push field to switch on");
    }
};

// Switches the effect on with the object and leaves switching it off to others.
class BombEffector : public Behaviour {
  public:
    Ref<GameObject> Effet;
    void OnEnable() override {
        if (GameObject* e = Effet.get()) e->setActive(true);
    }
    static void Describe(TypeBuilder<BombEffector>& t) { t.field("Effet", &BombEffector::Effet); }
};

// The object outlives its own explosion: it goes invisible and frozen, waits for the blast child
// to go inactive and only then deactivates itself.
class BombExplosion : public Behaviour {
  public:
    Ref<GameObject> Explosion, Fumer;
    Ref<SoundPlayer> source;
    ClipRef PowerAbilityEXPLOSE;
    // Elapsed ticks, counted up to timeToDesactive. A contact may multiply it, so it is not a true
    // measure of time since activation.
    int32_t time = 0;
    int32_t timeToDesactive = 0;
    // True from the blast until the next enable; it stops the fuse and starts the wait for the
    // blast to end.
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

// Counts in repeating delayed calls rather than physics ticks, and draws its start value at random
// in OnStart.
class TimeBomb : public Behaviour {
  public:
    Ref<GameObject> Explosion;
    Ref<GameObject> TimeBombe;
    int32_t timeToActivate = 0;
    Ref<RigidBody> rb;
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;
    // Set once the countdown has ended, also when the blast itself was left out; further calls
    // then return at once.
    bool explosion = false;
    void OnStart() override;
    void Bommbedelay();
    static void Describe(TypeBuilder<TimeBomb>& t);
};

// The running size starts from 0 on each showing, since hiding sets it back.
class Montagne : public Behaviour {
  public:
    float taille = 0;
    float Maxtaille = 0;
    // Divides the width only, so 2 makes a burst half as wide as it is tall. It must not be 0.
    float rationTaille = 1;
    // Sets how slowly the size settles and, multiplied by Maxtaille, the size it settles at. It
    // must not be 0.
    float rationGrossi = 1;
    bool HasSound = false;
    Ref<SoundPlayer> source;
    ClipRef PowerAbility;
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;
    void OnStart() override;
    void OnEnable() override;
    void PhysicsTick() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Montagne>& t);
};

// A one-shot sensor: it places the burst and its collision body, then hides itself until something
// shows it again.
class MontagneApp : public Behaviour {
  public:
    Ref<GameObject> Montagne_;
    Ref<GameObject> MontagneCollision;
    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<MontagneApp>& t) {
        t.field("Montagne", &MontagneApp::Montagne_, "the burst to place")
            .field("MontagneCollision", &MontagneApp::MontagneCollision, "its collision body");
    }
};

}  // namespace game
