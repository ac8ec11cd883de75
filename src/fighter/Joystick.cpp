/*
 * Turns touches and device input into one short direction vector. Pointer events write it at once,
 * while the physics tick polls the device and yields as long as a finger is down. Two hold flags,
 * one per source, decide whether the stick still counts as touched when the other source lets go.
 */
#include "fighter/Joystick.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/SceneRenderer.hpp"

namespace game {

Vec2 Joystick::canvasSize() const {
    // Without an input system a 1280 by 720 screen is assumed, so layout still works.
    Vec2 screen = world().hasInput() ? world().input().screenSize() : Vec2{1280, 720};
    return Canvas::Size(screen);
}

void Joystick::OnStart() {
    auto* own = gameObject().get<ScreenImage>();
    GameObject* child = gameObject().children().empty() ? nullptr : gameObject().children()[0];
    auto* knob = child ? child->get<ScreenImage>() : nullptr;
    if (!own) LogError("There is no joystick image attached to this script.");
    if (!knob) LogError("There is no joystick handle image attached to this script.");
    // With either image missing no reference is stored here; OnDrag then still marks the stick as
    // touched but leaves the vector alone.
    if (!own || !knob) return;
    bgImage = own;
    joystickKnobImage = knob;
    Vec2 canvas = canvasSize();
    Vec2 c[4];
    own->corners(canvas, c);
    for (int i = 0; i < 4; ++i)
        fourCornersArray[i] = Vec3(c[i]);
    bgImageStartPosition = c[3];
    // Pivot at the bottom-right corner, anchored to the canvas corner of the stick's side.
    own->setPivotKeepRect({1, 0}, canvas);
    own->setAnchorsKeepRect(side() == 0 ? Vec2{0, 0} : Vec2{1, 0}, canvas);
    own->setPivotPosition(bgImageStartPosition, canvas);
}

void Joystick::OnDrag(Vec2 screenPos, Vec2 delta) {
    IsTouching = true;
    fingerDown_ = true;
    ScreenImage* bg = bgImage.get();
    ScreenImage* knob = joystickKnobImage.get();
    if (!bg || !knob) return;
    Vec2 screen = world().hasInput() ? world().input().screenSize() : Vec2{1280, 720};
    Vec2 canvas = Canvas::Size(screen);
    Vec2 p;
    if (!bg->canvasToLocal(Canvas::FromScreen(screenPos, screen), canvas, p)) return;
    ScreenImage::Rect r = bg->rect(canvas);
    p.x = p.x / r.w;
    p.y = p.y / r.h;
    // The local point is measured from the bottom-right pivot, so x runs from -1 to 0 and y from 0
    // to 1 across the image. This maps the centre to (0, 0) and the edges to -1 and 1.
    Vec3 raw{2 * p.x + 1, 2 * p.y - 1, 0};
    inputVector = unNormalizedInput = raw;
    // 0.0625 is 0.25 squared. A finger at raw (0.6, 0) is cut to (0.25, 0), so full deflection
    // comes a quarter of the way from centre to edge; unNormalizedInput keeps the uncut value.
    if (raw.x * raw.x + raw.y * raw.y > 0.0625f) {
        Vec2 n = raw.xy().normalized() / 4;
        inputVector = {n.x, n.y, 0};
    }
    knob->anchoredPosition = {inputVector.x * r.w / static_cast<float>(joystickHandleDistance),
                              inputVector.y * r.h / static_cast<float>(joystickHandleDistance)};
    // A floating stick follows a finger that runs past the stick's reach.
    if (!joystickStaysInFixedPosition &&
        raw.xy().sqrMagnitude() > inputVector.xy().sqrMagnitude()) {
        float half = static_cast<float>(static_cast<int>(canvas.x) / 2);
        Vec2 pos = bg->pivotPosition(canvas);
        Vec2 d = Vec2{delta.x, -delta.y} / Canvas::Scale(screen);
        pos += d;
        // The pivot is the image's right edge, so these ranges keep the whole image within its own
        // half of the canvas.
        if (side() == 0)
            pos.x = Clamp(pos.x, r.w, half);
        else
            pos.x = Clamp(pos.x, half + r.w, canvas.x);
        pos.y = Clamp(pos.y, 0.0f, canvas.y - r.h);
        bg->setPivotPosition(pos, canvas);
    }
}

void Joystick::OnPointerUp() {
    inputVector = {};
    fingerDown_ = false;
    // A device that still holds the stick keeps it touched, and the next physics tick fills the
    // vector again.
    IsTouching = deviceDown_;
    if (ScreenImage* knob = joystickKnobImage.get()) knob->anchoredPosition = {};
}

void Joystick::OnDisable() {
    // A stick hidden in the middle of a touch must not come back held.
    deviceDown_ = false;
    // Has to follow the clearing of deviceDown_, which OnPointerUp copies into IsTouching.
    OnPointerUp();
}

void Joystick::PhysicsTick() {
    // Keys, game controllers and scripts feed the same contract as a finger.
    if (fingerDown_ || !world().hasInput()) return;
    std::optional<Vec2> v = world().input().stick(side());
    if (v) {
        // Device input gets the same limit as a finger: (1, 1) becomes (0.25, 0.25), which is 0.35
        // long, and is cut to about (0.18, 0.18).
        Vec2 s = *v / 4;
        if (s.sqrMagnitude() > 0.0625f) s = s.normalized() / 4;
        inputVector = unNormalizedInput = Vec3(s);
        IsTouching = deviceDown_ = true;
        if (ScreenImage* knob = joystickKnobImage.get())
            if (ScreenImage* bg = bgImage.get()) {
                ScreenImage::Rect r = bg->rect(canvasSize());
                knob->anchoredPosition = {s.x * r.w / static_cast<float>(joystickHandleDistance),
                                          s.y * r.h / static_cast<float>(joystickHandleDistance)};
            }
    } else if (deviceDown_) {
        // Cleared first so that OnPointerUp ends the touch, and so that the release runs once.
        deviceDown_ = false;
        OnPointerUp();
    }
}

namespace {
// A template because the builder and the member pointers are typed on the concrete stick class.
template <class T>
void DescribeStick(TypeBuilder<T>& t) {
    t.order(-100)
        .field("joystickStaysInFixedPosition", &T::joystickStaysInFixedPosition,
               "the stick does not follow the finger")
        .field("joystickHandleDistance", &T::joystickHandleDistance,
               "divisor of the knob's travel");
}
}  // namespace

void LeftJoystick::Describe(TypeBuilder<LeftJoystick>& t) {
    DescribeStick(t);
}
void RightJoystick::Describe(TypeBuilder<RightJoystick>& t) {
    DescribeStick(t);
}

}  // namespace game
