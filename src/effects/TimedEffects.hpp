// Effects that end themselves: after a contact, after a while or at a first contact with a
// follow-up object, a follow-up when hidden, and a pose reset for reused parts.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

// Hides the object a short while after a contact, which gives the physics time to act on the hit.
class DestroyOnHit : public Behaviour {
  public:
    float TimeDestroy = 0.1f;
    // The delayed call goes by name, so the string must match the method registered in Describe.
    // Each contact asks for its own call, and the earliest one hides the object.
    void ContactBegin(const Contact&) override { Invoke("desactivate", TimeDestroy); }
    void desactivate() { gameObject().setActive(false); }
    static void Describe(TypeBuilder<DestroyOnHit>& t) {
        t.field("TimeDestroy", &DestroyOnHit::TimeDestroy, "seconds from a contact to hiding")
            .method("desactivate", &DestroyOnHit::desactivate);
    }
};

// Gives way to its follow-up at the first contact or on the 30th physics tick, whichever comes
// first.
class appTimeOrCol : public Behaviour {
  public:
    Ref<GameObject> ObjectApparaitre;
    int32_t time = 0;
    void PhysicsTick() override;
    void ContactBegin(const Contact&) override;
    // Covers every way of being hidden, so a reused object always starts with the full 30 ticks.
    void OnDisable() override { time = 0; }
    static void Describe(TypeBuilder<appTimeOrCol>& t) {
        t.field("ObjectApparaitre", &appTimeOrCol::ObjectApparaitre, "the follow-up object");
    }

  private:
    void spawn();
};

// Hands over from its disable hook, so hiding the object is itself the trigger. Without a
// follow-up only the optional sound is played.
class activeWhenDesactivate : public Behaviour {
  public:
    Ref<GameObject> ObjectActivable;
    // When false, the follow-up keeps whatever rotation it had.
    bool RotAdapt = true;
    bool sound = false;
    Ref<SoundPlayer> source;
    ClipRef SoundEnd;
    void OnStart() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<activeWhenDesactivate>& t) {
        t.field("ObjectActivable", &activeWhenDesactivate::ObjectActivable, "the follow-up object")
            .field("RotAdapt", &activeWhenDesactivate::RotAdapt,
                   "the follow-up takes this rotation")
            .field("sound", &activeWhenDesactivate::sound)
            .field("source", &activeWhenDesactivate::source)
            .field("SoundEnd", &activeWhenDesactivate::SoundEnd);
    }
};

// Returns a reused part to its starting pose when it is hidden, so that it is in place before it
// is next shown.
class InstantI : public Behaviour {
  public:
    Vec3 InitPose;
    float InitRot = 0;
    // Tells a stored pose from the zero defaults above; OnDisable does nothing until it is set.
    bool FirstApp = false;
    bool weapon = false;
    void OnStart() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<InstantI>& t) {
        t.field("weapon", &InstantI::weapon, "the object is a weapon part (layer 12, else 11)");
    }
};

}  // namespace game
