/*
 * Translates SDL events into calls on Input and keeps its own record of keys, controller buttons
 * and axes, because several of them can stand for one game key or stick. Events first change that
 * record; updateSticks and syncKeys then work out the result from the whole of it and pass it on.
 * Mouse and touch go straight through as fingers, the mouse under a key of its own. Losing the
 * focus, hiding the window or going to the background clears the record and passes on the
 * releases.
 */
#include "engine/input/SdlInput.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace sf {

namespace {

constexpr size_t Idx(Key k) {
    return static_cast<size_t>(k);
}

float AxisValue(Sint16 v) {
    // The lowest value, -32768, comes out just below -1, hence the clamp.
    return Clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInput::SdlInput(Input& input) : input_(input) {}

SdlInput::~SdlInput() {
    // After SDL_Quit the controllers are already closed and their handles gone.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (Pad& p : pads_)
        if (p.handle) SDL_GameControllerClose(p.handle);
}

// Stops SDL from making mouse events out of touches and touches out of mouse events, which would
// report one press twice. onMouse and onFinger also drop such events by their device id.
void SdlInput::SetHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::setPixelScale(float scale) {
    if (std::isfinite(scale) && scale > 0) pixelScale_ = scale;
}

int64_t SdlInput::FingerKey(SDL_TouchID touch, SDL_FingerID finger) {
    // Finger ids may repeat between touch devices, so the device id is mixed in. The sum is done
    // unsigned because it may overflow, which then simply wraps.
    uint64_t k = static_cast<uint64_t>(finger) ^
                 (static_cast<uint64_t>(touch) * UINT64_C(0x9E3779B97F4A7C15));
    int64_t key = static_cast<int64_t>(k);
    // Keeps a finger from being taken for the mouse.
    return key == kMouseKey ? key + 1 : key;
}

Vec2 SdlInput::ShapeStick(Vec2 raw) {
    if (!raw.finite()) return {};
    float m = raw.magnitude();
    if (m <= kDeadZone) return {};
    // Stretches the range beyond the dead zone to 0..1, so the stick starts from zero at the edge
    // instead of jumping. Lengths above 1 count as 1: (1, 1) becomes about (0.71, 0.71).
    float reach = (std::min(m, 1.0f) - kDeadZone) / (1.0f - kDeadZone);
    return raw * (reach / m);
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return onMouse(e);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return onFinger(e);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return onKey(e);
        case SDL_WINDOWEVENT:
            return onWindow(e);
        case SDL_APP_WILLENTERBACKGROUND:
            // SDL may not deliver the matching ups while the app is away, so everything is let go
            // now.
            releaseEverything();
            input_.suspend();
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            addPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removePad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = pad(e.caxis.which);
            if (!p) return false;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                p->axes.x = AxisValue(e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's y axis grows downwards, the game's stick upwards.
                p->axes.y = -AxisValue(e.caxis.value);
            } else {
                return false;
            }
            // A resting stick that sends small values inside the dead zone does not make the
            // controller the last device used.
            if (!ShapeStick(p->axes).isZero()) input_.deviceUsed(InputDevice::Controller);
            updateSticks();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = pad(e.cbutton.which);
            if (!p || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return false;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Has to be worked out before the new state is stored, or no press would look new.
            bool fresh = down && !p->buttons[e.cbutton.button];
            p->buttons[e.cbutton.button] = down;
            if (fresh) input_.deviceUsed(InputDevice::Controller);
            // Buttons feed both: the direction pad moves the stick, and the others can stand for
            // keys.
            updateSticks();
            syncKeys(fresh);
            return true;
        }
        default:
            return false;
    }
}

// Mouse positions come in window units, which can be larger than pixels. With a scale of 2 and a
// screen 2560 wide, x 640 becomes 1280 pixels and then 0.5.
Vec2 SdlInput::toNormalised(int x, int y) const {
    Vec2 screen = input_.screenSize();
    return {static_cast<float>(x) * pixelScale_ / screen.x,
            static_cast<float>(y) * pixelScale_ / screen.y};
}

bool SdlInput::onMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        // Motion matters only while the left button is held, as a mouse that merely hovers is not
        // a finger.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        Vec2 at = toNormalised(e.motion.x, e.motion.y);
        if (e.motion.state & SDL_BUTTON_LMASK) {
            input_.fingerMove(kMouseKey, at);
        } else {
            // The button came up where we could not see it (outside the window, say).
            input_.fingerUp(kMouseKey, at);
            mouseDown_ = false;
        }
        return true;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
    Vec2 at = toNormalised(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        input_.fingerDown(kMouseKey, at);
        input_.deviceUsed(InputDevice::Mouse);
        mouseDown_ = true;
    } else {
        input_.fingerUp(kMouseKey, at);
        mouseDown_ = false;
    }
    return true;
}

bool SdlInput::onFinger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& t = e.tfinger;
    if (t.touchId == SDL_MOUSE_TOUCHID) return false;
    int64_t key = FingerKey(t.touchId, t.fingerId);
    // SDL already gives touch positions as 0..1 of the window, so the pixel scale plays no part.
    Vec2 at{t.x, t.y};
    if (e.type == SDL_FINGERDOWN) {
        input_.fingerDown(key, at);
        input_.deviceUsed(InputDevice::Touch);
    } else if (e.type == SDL_FINGERMOTION) {
        input_.fingerMove(key, at);
    } else {
        input_.fingerUp(key, at);
    }
    return true;
}

bool SdlInput::onKey(const SDL_Event& e) {
    int code = e.key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return false;
    // Repeats of a held key are taken as handled but change nothing; they must not count as new
    // presses.
    if (e.key.repeat) return true;
    bool down = e.type == SDL_KEYDOWN;
    bool fresh = down && !keysDown_[static_cast<size_t>(code)];
    keysDown_[static_cast<size_t>(code)] = down;
    if (fresh) input_.deviceUsed(InputDevice::Keyboard);
    syncKeys(fresh);
    return true;
}

bool SdlInput::onWindow(const SDL_Event& e) {
    switch (e.window.event) {
        // Only a lost focus also suspends the game; the cases below just let go of what is held.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseEverything();
            input_.suspend();
            return true;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            releaseEverything();
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Vec2 window{static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
            if (window.x <= 0 || window.y <= 0) {
                LogWarning("input: ignoring a window size of " + std::to_string(e.window.data1) +
                           "x" + std::to_string(e.window.data2));
                return true;
            }
            Vec2 screen = window * pixelScale_;
            // The real output size, when it is usable, replaces the estimate and corrects the
            // scale: 2560 pixels for a window 1280 wide gives 2. Mouse positions depend on this
            // scale and the screen size agreeing.
            if (outputSize_) {
                Vec2 out = outputSize_();
                if (out.finite() && out.x > 0 && out.y > 0) {
                    screen = out;
                    pixelScale_ = out.x / window.x;
                }
            }
            input_.setScreenSize(screen);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::addPad(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        LogWarning("input: could not open game controller " + std::to_string(deviceIndex) + ": " +
                   SDL_GetError());
        return;
    }
    // The added event carries a device index, while later events name the controller by its
    // instance id, so that id is what gets stored.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (pad(id)) {
        SDL_GameControllerClose(gc);  // already open: SDL counts opens
        return;
    }
    Pad p;
    p.handle = gc;
    p.id = id;
    // Axis events arrive only on a change, so a stick already held over is read here.
    p.axes = {AxisValue(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX)),
              -AxisValue(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY))};
    pads_.push_back(p);
    const char* name = SDL_GameControllerName(gc);
    LogInfo(std::string("input: game controller ") + (name ? name : "?") + " drives side " +
            std::to_string(pads_.size() - 1));
    updateSticks();
}

void SdlInput::removePad(SDL_JoystickID id) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (pads_[i].id != id) continue;
        if (pads_[i].handle) SDL_GameControllerClose(pads_[i].handle);
        // Later controllers move up one place: when the first is unplugged, the second takes over
        // side 0. The calls below then pass on the new sticks and release keys the lost controller
        // was holding.
        pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
        updateSticks();
        syncKeys(false);
        return;
    }
}

// The pointer is good only until a controller is added or removed, as that can move the vector's
// elements.
SdlInput::Pad* SdlInput::pad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

// A controller's place in the list is its side. Those after the second move no stick, though their
// buttons still count in syncKeys.
void SdlInput::updateSticks() {
    for (int side = 0; side < 2; ++side) {
        std::optional<Vec2> v;
        if (static_cast<size_t>(side) < pads_.size()) {
            const Pad& p = pads_[static_cast<size_t>(side)];
            auto b = [&](SDL_GameControllerButton k) { return p.buttons[k] ? 1.0f : 0.0f; };
            Vec2 dpad{b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - b(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                      b(SDL_CONTROLLER_BUTTON_DPAD_UP) - b(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
            // The direction pad wins over the stick; opposite directions cancel out and leave the
            // stick in charge.
            Vec2 s = !dpad.isZero() ? dpad.normalized() : ShapeStick(p.axes);
            // A centred stick is sent as no value, which Input takes as released.
            if (!s.isZero()) v = s;
        }
        input_.setControllerStick(side, v);
    }
}

// Builds the wanted state of every named key from all devices and sends only what differs from
// `sent_`. If Space and the A button both hold Confirm, letting go of one sends nothing.
void SdlInput::syncKeys(bool freshPress) {
    auto sc = [&](SDL_Scancode s) { return keysDown_[static_cast<size_t>(s)]; };
    bool start = false, a = false, anyButton = false;
    for (const Pad& p : pads_) {
        start = start || p.buttons[SDL_CONTROLLER_BUTTON_START];
        a = a || p.buttons[SDL_CONTROLLER_BUTTON_A];
        anyButton = anyButton || p.buttons.any();
    }
    bool escape = sc(SDL_SCANCODE_ESCAPE) || sc(SDL_SCANCODE_AC_BACK);
    std::bitset<Idx(Key::Count)> want;
    want[Idx(Key::Left1)] = sc(SDL_SCANCODE_A);
    want[Idx(Key::Right1)] = sc(SDL_SCANCODE_D);
    want[Idx(Key::Up1)] = sc(SDL_SCANCODE_W);
    want[Idx(Key::Down1)] = sc(SDL_SCANCODE_S);
    want[Idx(Key::Left2)] = sc(SDL_SCANCODE_LEFT);
    want[Idx(Key::Right2)] = sc(SDL_SCANCODE_RIGHT);
    want[Idx(Key::Up2)] = sc(SDL_SCANCODE_UP);
    want[Idx(Key::Down2)] = sc(SDL_SCANCODE_DOWN);
    want[Idx(Key::Escape)] = escape;
    want[Idx(Key::Fullscreen)] = sc(SDL_SCANCODE_F11);
    want[Idx(Key::Replay)] = sc(SDL_SCANCODE_R);
    want[Idx(Key::Confirm)] =
        sc(SDL_SCANCODE_RETURN) || sc(SDL_SCANCODE_KP_ENTER) || sc(SDL_SCANCODE_SPACE) || a;
    // Escape and the back key set two game keys at once, Escape and Pause; the start button sets
    // Pause alone.
    want[Idx(Key::Pause)] = escape || start;
    for (size_t i = 0; i < Idx(Key::Any); ++i) {
        if (want[i] == sent_[i]) continue;
        input_.keyEvent(static_cast<Key>(i), want[i]);
        sent_[i] = want[i];
    }
    bool anyDown = keysDown_.any() || anyButton;
    // Sent even when Any is already down, because Input counts each of these as a new press. The
    // up is sent only once no key or button is left, including those without a game key.
    if (freshPress) {
        input_.keyEvent(Key::Any, true);
        sent_[Idx(Key::Any)] = true;
    } else if (!anyDown && sent_[Idx(Key::Any)]) {
        input_.keyEvent(Key::Any, false);
        sent_[Idx(Key::Any)] = false;
    }
}

// The record is cleared before the last two calls, which then find nothing held and send the
// releases. A real up that arrives later changes nothing, as its finger or key is already up.
void SdlInput::releaseEverything() {
    input_.releaseAll();
    mouseDown_ = false;
    keysDown_.reset();
    for (Pad& p : pads_) {
        p.buttons.reset();
        p.axes = {};
    }
    updateSticks();
    syncKeys(false);
}

}  // namespace sf
