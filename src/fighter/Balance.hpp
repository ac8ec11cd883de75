// The ragdoll's own motion: parts that right themselves, feet that push the body up after
// touching the ground, legs that scissor while the fighter is steered sideways, and the
// growth pick-up.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class PlayerDirection;

// Turns a body part back towards upright every tick unless it is stunned.
class Equilibre : public Behaviour {
  public:
    Ref<RigidBody> rb2D;
    float revSpeed = 50;  // degrees per second, applied in the next tick
    float stun = 0;
    float rot = 0;  // sine of half the part's angle

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<Equilibre>& t);
};

// Pushes the body up for a while after each ground contact and tells the controller.
class Pied : public Behaviour {
  public:
    Ref<RigidBody> rg;
    Vec2 jump;
    bool haut = false;
    float puissanceJump = 0;
    Ref<PlayerDirection> DirectionJoueur;
    int32_t TimeControll = 0;

    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    void ContactEnd(const Contact& c) override;
    static void Describe(TypeBuilder<Pied>& t);
};

// Swings its leg to and fro against the other leg while the fighter is steered sideways.
class Jambe : public Behaviour {
  public:
    Ref<GameObject> jambe2;
    Ref<RigidBody> rb;
    Ref<Jambe> autrejambe;
    float anglejambe = 0;
    float direction = 1;
    int32_t state = 0;
    int32_t time = 0;
    Ref<GameObject> DirectionBras;
    Ref<PlayerDirection> BrasMove;
    float revSpeed = 0;
    Ref<GameObject> pied;
    Vec2 WeaponMoove;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<Jambe>& t);

  private:
    Ref<HingeJoint> hip_;
    Ref<HingeJoint> ankle_;
};

// A one-shot pick-up that makes the group that first touches it 1.3 times larger.
class ColideResetJump : public Behaviour {
  public:
    bool mutation = true;
    Ref<GameObject> Stickman;

    void OverlapBegin(const Overlap& o) override;
    static void Describe(TypeBuilder<ColideResetJump>& t);
};

// Markers, found by type.
class Human : public Behaviour {
  public:
    static void Describe(TypeBuilder<Human>&) {}
};
class Articulation : public Behaviour {
  public:
    static void Describe(TypeBuilder<Articulation>&) {}
};
class ColAlg : public Behaviour {
  public:
    static void Describe(TypeBuilder<ColAlg>&) {}
};

}  // namespace game
