// Ground bursts: a burst that rises to its full size and sinks again, and the sensor that
// places one where it touches the ground.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

class GameManager;

class Montagne : public Behaviour {
  public:
    float taille = 0;
    float Maxtaille = 0;
    float rationTaille = 1;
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
