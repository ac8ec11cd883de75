// A fighter's life record, on the fighter's root object.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class CharHP : public Behaviour {
  public:
    float Hp = 1;          // 1 is full life; 0 or less is dead; never clamped by writers
    Ref<RigidBody> corps;  // the torso, pushed by limb hits and lethal zones

    static void Describe(TypeBuilder<CharHP>& t) {
        t.field("Hp", &CharHP::Hp, "life: 1 full, 0 or less dead")
            .field("corps", &CharHP::corps, "the fighter's torso");
    }
};

// Zone factors of damage by body-part tag ("pointfaible", "membre", "tete"); 0 for others.
float ZoneDamage(const std::string& tag, float damage);

}  // namespace game

namespace game {

// Base of the arena's lethal zones: a round end switches every zone's colliders off.
class LethalZone : public Behaviour {
  public:
    void disableColliders() {
        std::vector<Collider*> cols;
        gameObject().getAll(cols);
        for (Collider* c : cols)
            c->setEnabled(false);
    }
};

// Whatever offers "Watch Video" continues at the end of a survival run.
class RunOffers {
  public:
    virtual ~RunOffers() = default;
    int32_t NumberReset = 1;
};

// Alpha of every sprite and text label on an object (colour kept).
void SetAlpha(GameObject* o, float alpha);
float GetAlpha(GameObject* o);

}  // namespace game
