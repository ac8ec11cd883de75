// Knock bursts on weapon hits, damage zones that hurt in bursts, and body parts that pass
// through fighters after repeated bumps and lose balance when struck.
#pragma once

#include "combat/CharHP.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

// A bare declaration is enough here, since TraverseCol only holds a Ref to it and calls nothing on
// it in this header.
class Equilibre;

class KnockBackWeapon : public Behaviour {
  public:
    Ref<GameObject> explosion;  // carries a radial field
    float KnockForce = 1000;
    Ref<GameObject> bras;
    Ref<RigidBody> corps;

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<KnockBackWeapon>& t);
};

// Takes both kinds of touch, overlaps and solid contacts, through separate hooks; accepts() is
// given an overlap flag beside the layer, so the two kinds can follow different rules.
class ColisionAera : public Behaviour {
  public:
    float DAMAGE = 0;
    int32_t time = 0;
    int32_t DefaultTime = 30;
    bool ContactBlue = false, ContactRed = false;
    bool perceInvicible = false;
    bool RemoveCollider = false;
    bool Sound = false;
    Ref<SoundPlayer> source;
    ClipRef ColSound1, ColSound2, ColSound3;
    Ref<GameManager> GameManag;

    // Start and enable both call arm(), so it can run more than once before the zone is used and
    // has to stand repeated calls. Arming on enable also covers a zone that is hidden and shown
    // again, for which start alone would not be enough.
    void OnStart() override { arm(); }
    void OnEnable() override { arm(); }
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& o) override;
    void ContactBegin(const Contact& c) override;
    void enabscript();
    static void Describe(TypeBuilder<ColisionAera>& t);

  private:
    void arm();
    // Const: asking whether a layer counts must leave the zone's state as it was.
    bool accepts(int layer, bool overlap) const;
    void hurt(GameObject* part, const std::string& tag);
    void setColliders(bool on);
};

class TraverseCol : public Behaviour {
  public:
    bool Player1 = false;
    bool AiPart = false;
    int32_t layer = 0;
    int32_t invincib = 0;
    Ref<GameObject> Corps1, Corps2;
    Ref<Equilibre> equil;
    Ref<GameManager> SkinChoose, gManag;
    Ref<GameObject> Manager;
    Ref<SoundPlayer> source;

    void OnStart() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<TraverseCol>& t);
};

}  // namespace game
