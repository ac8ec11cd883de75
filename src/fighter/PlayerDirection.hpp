// The movement controller of one fighter: reads its stick (or the brain's direction), drags
// the steered body part, adds extra gravity in the air, and runs the power jump, the energy
// shield and the limp dive.
#pragma once

#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Joystick.hpp"
#include "state/GameManager.hpp"
#include "state/SteeringSource.hpp"

namespace game {

class Equilibre;
class Jambe;
class Pied;

class PlayerDirection : public Behaviour, public SteeringSource {
  public:
    Ref<GameManager> SkinChoose;
    Vec2 direction;
    Vec2 directionJoy;
    float speed = 0;
    Ref<RigidBody> rb;
    Ref<LeftJoystick> leftJoystick;
    Ref<RightJoystick> rightJoystick;
    bool PlayerOneOrTwo = false;
    bool AI = false;
    float Devx = 0, Devy = 0;
    float stunBras = 0;
    Ref<RigidBody> RelativeCorpsPoint;
    float DirectionHaut = 0;
    int32_t ColTime = 0;
    bool AiMaster = false;
    int32_t AbilityControl = 0;
    int32_t timeShield = 0;
    Ref<GameObject> Shield;
    Ref<Sprite> AbilityBarre;
    float lol = 0;
    int32_t ShieldIntensity = 0;
    Ref<SoundPlayer> source;
    ClipRef PowerJump, PowerBlock;
    bool IsHuman = false;
    bool GoDown = false, GoUp = true;
    std::vector<Ref<Pied>> pieds;
    std::vector<Ref<Jambe>> jambes;
    std::vector<Ref<Equilibre>> corps;
    Ref<RigidBody> tete;
    Ref<RigidBody> corpsR;
    Ref<HingeJoint> corp;
    Ref<HingeJoint> jambesJ1, jambesJ2;
    Ref<RigidBody> AvanceCorps;
    bool GoDownTime = false;
    float GravityForce = 0;
    Ref<Behaviour> CPUcontrol;

    void OnLoad() override;
    void OnStart() override;
    void PhysicsTick() override;
    void setAttack(bool state);
    Vec2 steeringDirection() const override { return direction; }
    void TimeRetriveGoDown() { GoDownTime = false; }
    static void Describe(TypeBuilder<PlayerDirection>& t);

  private:
    void hideBar();
    void showBar(float divisor);
    void raiseShield();
};

}  // namespace game
