// The match camera that keeps the fighters in view, a simple follower, and a pose reset.
#pragma once

#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

class cameraDualJoystick : public Behaviour {
  public:
    Ref<GameManager> SkinChoose;
    Ref<GameObject> Joueur, Joueur2;
    float xpos = 0, ypos = 0;
    float delay = 0;
    float tailleCamera = 11.69f;
    float SmouthCamera = 0;
    Ref<Camera> cam;
    float TwoPlayerFocusValue = 8;

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<cameraDualJoystick>& t);
    // The view size of a two-player duel whose fighters are `distance` apart (the widest of
    // the modes: one player and two-player survival grow more slowly).
    static float DuelViewSize(float distance) { return 11.69f + (distance - 16.9f) / 4; }
    // Where the camera stood at start (the fighters at their marks).
    Vec2 startPosition() const { return start_; }

  private:
    Vec2 start_;
};

class camerafollow : public Behaviour {
  public:
    Ref<GameObject> Joueur;
    float xpos = 0, ypos = 0;
    float delay = 0;

    void PhysicsTick() override;
    static void Describe(TypeBuilder<camerafollow>& t);
};

class DistanceCorrection : public Behaviour {
  public:
    Vec2 InitPosition;
    float InitRotation = 0;

    void OnStart() override { record(); }
    void OnEnable() override { record(); }
    void OnDisable() override {
        gameObject().setPositionAndRotation({InitPosition.x, InitPosition.y, 0}, InitRotation);
    }
    static void Describe(TypeBuilder<DistanceCorrection>&) {}

  private:
    void record() {
        InitPosition = gameObject().position().xy();
        InitRotation = gameObject().rotation();
    }
};

}  // namespace game
