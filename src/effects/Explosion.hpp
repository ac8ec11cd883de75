// Blasts: a blast that grows until it meets a fighter, a growing damage circle, and a switch
// that shows a push field when the blast appears.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;
class GameManager;

// Growth and pause share one counter: below 2 the blast grows, from 2 upward it waits and counts
// down.
class explosion : public Behaviour {
  public:
    // Set by the first touch that counts, so that later touches cannot restart the pause.
    bool STOP = false;
    // Starts at 1, below the limit of 2, so an untouched blast grows from its first tick.
    int32_t timeToReset = 1;
    float taille = 0;
    void OnEnable() override;
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& o) override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<explosion>& t) {
        t.field("taille", &explosion::taille, "start size (scale)")
            .field("timeToReset", &explosion::timeToReset);
    }
};

// A circle whose scale rises by Inc per tick, with no upper limit of its own; whatever hides it
// ends the growth.
class explosionHitBox : public Behaviour {
  public:
    float tailleFixe = 0;
    float taille = 0;
    float Inc = 0;
    void OnStart() override { reset(); }
    void OnEnable() override { reset(); }
    // Resetting on hiding as well means the object already has its start scale when it is next
    // shown, before any tick has run.
    void OnDisable() override { reset(); }
    void PhysicsTick() override;
    static void Describe(TypeBuilder<explosionHitBox>& t) {
        t.field("tailleFixe", &explosionHitBox::tailleFixe, "start scale")
            .field("Inc", &explosionHitBox::Inc, "growth of the scale per tick");
    }

  private:
    void reset();
};

// The field is only switched on here; hiding the blast does not switch it off through this type.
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

}  // namespace game
