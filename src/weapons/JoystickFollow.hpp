// The katana's dragon: flies where the katana's remembered aim points, faster every tick,
// turns with its flight, fades after 130 ticks, pushes the fighters it meets and is stopped
// by three weapon contacts.
#pragma once

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "weapons/Katana.hpp"

namespace game {

class JoystickFollow : public Behaviour {
  public:
    Ref<katana> dir;
    Ref<RigidBody> rb;
    float speed = 10;
    float angleRot = 0;  // sprite orientation offset, degrees
    float count = 0;
    Ref<Sprite> sprite;
    float Transparency = 1;
    int32_t hp = 3;
    Ref<ParticleEmitter> trail;  // looks only: fades with the sprite

    void OnEnable() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<JoystickFollow>& t);

  private:
    float trailAlpha_ = -1;  // the trail's authored start alpha
};

}  // namespace game
