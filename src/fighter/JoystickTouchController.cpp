/*
 * Routes touches to the on-screen sticks. Each physics tick walks the tick's touches in order; a
 * new touch goes to the side of the screen it lands on, and later events find their stick by
 * finger id. A side shows, places and presses its stick on a touch and releases it at the end,
 * while the two controllers differ in whether they have a left side at all. The sides must be
 * filled and started before the first tick.
 */
#include "fighter/JoystickTouchController.hpp"

#include "engine/Picking.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SceneRenderer.hpp"

namespace game {

// Looks for the stick script on the background's own object and for the handle image on its first
// child. What is missing is logged and stored as null, which the other methods test for, so a
// badly set up side ignores touches instead of failing.
void StickSide::start(bool left, const char* missingStick, const char* missingHandle) {
    ScreenImage* bg = background.get();
    Joystick* s = bg ? (left ? static_cast<Joystick*>(bg->gameObject().get<LeftJoystick>())
                             : static_cast<Joystick*>(bg->gameObject().get<RightJoystick>()))
                     : nullptr;
    if (!s) LogError(missingStick);
    stick = s;
    if (bg) bg->enabled = alwaysVisible;
    GameObject* child =
        bg && !bg->gameObject().children().empty() ? bg->gameObject().children()[0] : nullptr;
    ScreenImage* h = child ? child->get<ScreenImage>() : nullptr;
    if (!h) LogError(missingHandle);
    handle = h;
    if (h) h->enabled = alwaysVisible;
}

void StickSide::setVisible(bool v) {
    if (ScreenImage* b = background.get()) b->enabled = v;
    if (ScreenImage* h = handle.get()) h->enabled = v;
}

void StickSide::began(const Touch& t, Vec2 screen, bool left) {
    Joystick* s = stick.get();
    ScreenImage* bg = background.get();
    if (!s || !bg || !s->gameObject().activeInHierarchy()) return;
    // Recorded before the hit test, so the latest touch on a side takes over the id and events
    // from an earlier finger no longer match.
    fingerId = t.fingerId;
    Vec2 canvas = Canvas::Size(screen);
    Vec2 p = Canvas::FromScreen(t.position, screen);
    ScreenImage::Rect r = bg->rect(canvas);
    float half = static_cast<float>(static_cast<int>(canvas.x) / 2);
    bool inside = r.contains(p);
    if (!s->joystickStaysInFixedPosition) {
        // The pivot is the stick's bottom-right corner: centre the stick under the finger.
        Vec2 pos{p.x + r.w / 2, p.y - r.h / 2};
        // Keeps the image within its half of the canvas. With a 200 by 200 left stick, a finger at
        // (300, 250) puts the corner at (400, 150), while one at (50, 50) asks for (150, -50) and
        // gets (200, 0), leaving the finger off centre.
        pos.x = left ? Clamp(pos.x, r.w, half) : Clamp(pos.x, half + r.w, canvas.x);
        pos.y = Clamp(pos.y, 0.0f, canvas.y - r.h);
        bg->setPivotPosition(pos, canvas);
        setVisible(true);
        inside = true;
    } else if (inside) {
        setVisible(true);
    }
    if (inside) {
        pressed = true;
        // Comes after the move, because the stick measures the finger against its current place: a
        // centred stick starts at zero deflection. The zero delta keeps a floating stick from
        // shifting on the press.
        s->OnPointerDown(t.position, {});
    }
}

void StickSide::moved(const Touch& t) {
    // A touch that missed a fixed stick has an id but no press, so its moves are ignored.
    if (!pressed || t.fingerId != fingerId) return;
    if (Joystick* s = stick.get())
        if (s->isActiveAndEnabled()) s->OnDrag(t.position, t.delta);
}

void StickSide::ended(const Touch& t) {
    if (t.fingerId != fingerId) return;
    setVisible(alwaysVisible);
    // A stick disabled during the touch is skipped here, as its OnDisable has released it already.
    if (pressed)
        if (Joystick* s = stick.get())
            if (s->isActiveAndEnabled()) s->OnPointerUp();
    // Reset even if the stick is gone or disabled, so the side is ready for the next touch.
    pressed = false;
    fingerId = -1;
}

namespace {
constexpr int kInterfaceLayer = 5;

// A null left side means that touches on the left half are dropped.
void Dispatch(World& w, StickSide* left, StickSide& right) {
    if (!w.hasInput()) return;
    Input& in = w.input();
    Vec2 screen = in.screenSize();
    // Whole pixels: a width of 1280 or 1281 gives 640, so x 639 is left, 641 is right and 640 is
    // neither.
    float half = static_cast<float>(static_cast<int>(screen.x) / 2);
    for (const Touch& t : in.tickTouches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                // A tap on an interface button (the pause button) is not for the sticks.
                GameObject* button = PickAtScreen(w, t.position);
                // Leaves the switch, not the loop, so the tick's other touches are still handled.
                // No side takes this finger's id.
                if (button && button->layer() == kInterfaceLayer) break;
                // A touch exactly on the middle line belongs to neither stick.
                if (left && t.position.x < half) left->began(t, screen, true);
                if (t.position.x > half) right.began(t, screen, false);
                break;
            }
            case TouchPhase::Moved:
                // Offered to both sides without regard to position; the finger id decides. A
                // finger that slides over the middle line therefore keeps its own stick.
                if (left) left->moved(t);
                right.moved(t);
                break;
            case TouchPhase::Stationary:
                // A resting finger needs no call, since the stick holds its last vector.
                break;
            case TouchPhase::Ended:
                if (left) left->ended(t);
                right.ended(t);
                break;
        }
    }
}
}  // namespace

void DualJoystickTouchContoller::OnStart() {
    // Background and visibility must be copied before start(), which reads both.
    left_.background = leftJoystickBackgroundImage;
    left_.alwaysVisible = leftJoystickAlwaysVisible;
    left_.start(true, "There is no LeftJoystick script attached to the Left Joystick game object.",
                "There is no left joystick handle image attached to this script.");
    right_.background = rightJoystickBackgroundImage;
    right_.alwaysVisible = rightJoystickAlwaysVisible;
    right_.start(false, "There is no RightJoystick script attached to Right Joystick game object.",
                 "There is no right joystick handle attached to this script.");
    // The cast is sound because start(true, ...) looked up a LeftJoystick; null stays null.
    leftJoystick = static_cast<LeftJoystick*>(left_.stick.get());
    rightJoystick = static_cast<RightJoystick*>(right_.stick.get());
    leftJoystickHandleImage = left_.handle;
    rightJoystickHandleImage = right_.handle;
}

void DualJoystickTouchContoller::PhysicsTick() {
    Dispatch(world(), &left_, right_);
    // The public id keeps the last finger after release: a side going from 3 to -1 leaves 3 here,
    // so it does not tell whether the stick is held.
    leftSideFingerID = left_.fingerId >= 0 ? left_.fingerId : leftSideFingerID;
    rightSideFingerID = right_.fingerId >= 0 ? right_.fingerId : rightSideFingerID;
}

void RightJoystickTouchContoller::OnStart() {
    right_.background = rightJoystickBackgroundImage;
    right_.alwaysVisible = rightJoyStickAlwaysVisible;
    right_.start(false, "There is no RightJoystick script attached to Right Joystick game object.",
                 "There is no right joystick handle attached to this script.");
    rightJoystick = static_cast<RightJoystick*>(right_.stick.get());
    rightJoystickHandleImage = right_.handle;
}

void RightJoystickTouchContoller::PhysicsTick() {
    // With no left side, the right stick still answers to the right half alone.
    Dispatch(world(), nullptr, right_);
    rightSideFingerID = right_.fingerId >= 0 ? right_.fingerId : rightSideFingerID;
}

void DualJoystickTouchContoller::Describe(TypeBuilder<DualJoystickTouchContoller>& t) {
    t.order(-200)
        .field("leftJoystickBackgroundImage",
               &DualJoystickTouchContoller::leftJoystickBackgroundImage)
        .field("rightJoystickBackgroundImage",
               &DualJoystickTouchContoller::rightJoystickBackgroundImage)
        .field("leftJoystickAlwaysVisible", &DualJoystickTouchContoller::leftJoystickAlwaysVisible)
        .field("rightJoystickAlwaysVisible",
               &DualJoystickTouchContoller::rightJoystickAlwaysVisible);
}

void RightJoystickTouchContoller::Describe(TypeBuilder<RightJoystickTouchContoller>& t) {
    t.order(-200)
        .field("rightJoystickBackgroundImage",
               &RightJoystickTouchContoller::rightJoystickBackgroundImage)
        .field("rightJoyStickAlwaysVisible",
               &RightJoystickTouchContoller::rightJoyStickAlwaysVisible);
}

}  // namespace game
