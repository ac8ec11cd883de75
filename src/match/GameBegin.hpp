// Builds the match scene from the configuration the menu left in the game state: gravity,
// sticks, survival layers, the count-down, the arena with its sky, outlines and counters.
#pragma once

#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

class GameBegin : public Behaviour {
  public:
    static constexpr int kArenas = 41;

    Ref<RigidBody> rbjoueur1, rbjoueur2;
    int32_t count = 0;
    int32_t MapSelection = 0;
    int32_t RandomMap = 0;
    Ref<LineStrip> SwordCharge;
    int32_t minMap = 0;
    TemplateRef SurvivalMap, SurvivalMap2;
    TemplateRef Map[kArenas + 1];  // Map[1] .. Map[41]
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

    // The template slot (1..41) of a duel arena number, 0 when the number has none.
    static int TemplateSlot(int arena);

  private:
    void chooseArena();
    void buildArena(int arena);
    void moveSurvivalLayers();
    void applyOutline(bool on, const Color& color, GameObject* fighter);
    bool arenaExists(int arena) const;
};

}  // namespace game
