// Places the sticks under the fingers that touch down on each half of the screen and hands
// those fingers' moves to the sticks.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Joystick.hpp"

namespace game {

// One side of the screen: the stick, its images and the finger that holds it.
struct StickSide {
    Ref<Joystick> stick;
    Ref<ScreenImage> background, handle;
    bool alwaysVisible = false;
    int32_t fingerId = -1;
    bool pressed = false;

    void start(bool left, const char* missingStick, const char* missingHandle);
    void began(const Touch& t, Vec2 screen, bool left);
    void moved(const Touch& t);
    void ended(const Touch& t);
    void setVisible(bool v);
};

class DualJoystickTouchContoller : public Behaviour {
  public:
    Ref<ScreenImage> leftJoystickBackgroundImage, rightJoystickBackgroundImage;
    bool leftJoystickAlwaysVisible = false, rightJoystickAlwaysVisible = false;
    Ref<ScreenImage> leftJoystickHandleImage, rightJoystickHandleImage;
    Ref<LeftJoystick> leftJoystick;
    Ref<RightJoystick> rightJoystick;
    int32_t leftSideFingerID = -1, rightSideFingerID = -1;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<DualJoystickTouchContoller>& t);

  private:
    StickSide left_, right_;
};

class RightJoystickTouchContoller : public Behaviour {
  public:
    Ref<ScreenImage> rightJoystickBackgroundImage;
    bool rightJoyStickAlwaysVisible = false;
    Ref<ScreenImage> rightJoystickHandleImage;
    Ref<RightJoystick> rightJoystick;
    int32_t rightSideFingerID = -1;

    void OnStart() override;
    void PhysicsTick() override;
    static void Describe(TypeBuilder<RightJoystickTouchContoller>& t);

  private:
    StickSide right_;
};

}  // namespace game
