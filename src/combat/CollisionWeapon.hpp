// A striking part of a weapon: turns solid contacts into lost life by body zone, pushes,
// hit sounds and sparks.
#pragma once

#include "combat/CharHP.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

// Zone factors of damage by body-part tag (weak point, limb, head); 0 for other tags.
float ZoneDamage(const std::string& tag, float damage);

class CollisionWeapon : public Behaviour {
  public:
    bool AttackOnlyEnnemy = false;
    bool BlueObject = false, RedObject = false;
    float DAMAGE = 0;
    float chocpowerWeapon = 0;
    float chocpowerTete = 0;
    float chocpowerMember = 0;
    float chocpowerSmallMember = 0;
    Ref<GameObject> collision;
    Ref<ParticleEmitter> ls;
    Ref<RigidBody> Membre;
    int32_t TimeCollision = 0;
    float TimeReCollision = 30;
    Ref<GameObject> PlayerBout;
    Ref<SoundPlayer> source;
    ClipRef CoupArme, CoupArme2, CoupArme3;
    ClipRef CoupStickman1, CoupStickman2, CoupStickman3;
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;

    void OnEnable() override;
    void OnStart() override;
    void PhysicsTick() override {
        TimeReCollision -= 1;
        TimeCollision -= 1;
    }
    void ContactBegin(const Contact& c) override;
    void calculeParticul(float Intense);
    // Intensity of a contact from the part's squared speed.
    static float Intensity(float squaredSpeed);
    static void Describe(TypeBuilder<CollisionWeapon>& t);

  private:
    void takeReferences();
    void sparks(float I, Vec2 p, bool evenIfActive);
    void playOne(ClipRef a, ClipRef b, ClipRef c);
};

// Tunes a striking part's damage for the health-bar mode: with bars on a round takes several
// hits, with bars off one clean hit decides it.
class HealthBarDamage : public Behaviour {
  public:
    float DamageWithBars = 0.25f;
    void OnStart() override;
    static void Describe(TypeBuilder<HealthBarDamage>& t) {
        t.field("DamageWithBars", &HealthBarDamage::DamageWithBars,
                "DAMAGE of the part's CollisionWeapon or ColisionAera when health bars are on");
    }
};

}  // namespace game
