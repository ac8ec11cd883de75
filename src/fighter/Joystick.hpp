// The on-screen sticks. Each stick turns a finger (or keys, a game controller or a script)
// into `inputVector`, at most 0.25 long and zero when released, and `IsTouching`.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class Joystick : public Behaviour {
  public:
    bool joystickStaysInFixedPosition = false;
    int32_t joystickHandleDistance = 4;
    Ref<ScreenImage> bgImage;
    Ref<ScreenImage> joystickKnobImage;
    Vec3 inputVector;
    Vec3 unNormalizedInput;
    Vec3 fourCornersArray[4];
    Vec2 bgImageStartPosition;
    bool IsTouching = false;

    void OnStart() override;
    void OnDisable() override;
    void PhysicsTick() override;

    // Pointer events, in screen pixels (y down); a press is handled exactly as a drag.
    void OnPointerDown(Vec2 screenPos, Vec2 delta) { OnDrag(screenPos, delta); }
    void OnDrag(Vec2 screenPos, Vec2 delta);
    void OnPointerUp();
    Vec3 GetInputDirection() const { return {inputVector.x, inputVector.y, 0}; }

    // 0 for the left stick, 1 for the right one.
    virtual int side() const = 0;
    Vec2 canvasSize() const;

  private:
    bool fingerDown_ = false;  // a finger holds the stick
    bool deviceDown_ = false;  // keys, a controller or a script hold it
};

class LeftJoystick : public Joystick {
  public:
    int side() const override { return 0; }
    static void Describe(TypeBuilder<LeftJoystick>& t);
};

class RightJoystick : public Joystick {
  public:
    int side() const override { return 1; }
    static void Describe(TypeBuilder<RightJoystick>& t);
};

}  // namespace game
