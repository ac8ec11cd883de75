// Builds the match scene from the configuration the menu left in the game state: gravity,
// sticks, survival layers, the count-down, the arena (its catalogue row: template, sky,
// clouds, moons, boundaries), outlines and counters.
#pragma once

#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

struct ArenaRow;

class GameBegin : public Behaviour {
  public:
    Ref<RigidBody> rbjoueur1, rbjoueur2;
    int32_t count = 0;
    int32_t MapSelection = 0;
    int32_t RandomMap = 0;
    Ref<LineStrip> SwordCharge;
    int32_t minMap = 0;
    Ref<GameObject> NuageSystem, FULLMOON, SEMIMOON;
    Ref<GameManager> SkinChoose;
    Ref<GameObject> JoystickToErase;
    Ref<GameObject> Joystick1Base, JoystickMoove;
    Ref<GameObject> JoystickDroiteToErase;
    Ref<GameObject> BarreGauche, BarreDroite;
    std::vector<Ref<GameObject>> LimiteDeLaMap;
    Ref<GameObject> TwoPLayer;
    Ref<GameObject> Player1, Player2;
    Ref<GameObject> ScoreGauche, ScoreDroite;
    Ref<Camera> cam;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<GameBegin>& t);
    // The arena this load of the scene built (null before the start hook, or for none).
    GameObject* arena() const { return arena_.get(); }

  private:
    void chooseArena();
    // The catalogue row's sky, template, clouds, moons, boundary and sky-strip changes.
    void buildArena(const ArenaRow& row);
    void moveSurvivalLayers();
    void applyOutline(bool on, const Color& color, GameObject* fighter);
    bool drawable(const ArenaRow& row, bool bars, bool anyBuilt) const;

    Ref<GameObject> arena_;
};

}  // namespace game
