// Touches, keys, game controllers and scripted sticks, as the game sees them.
//
// Positions are screen pixels with the origin at the top left (y down). Touches are kept per
// frame and per physics tick: a touch that began since the previous frame shows as Began in
// the frame list, and a touch that began since the previous physics tick shows as Began in
// the tick list, so no consumer can miss a tap whatever the frame and tick rates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;  // small number, lowest free one at touch-down
    Vec2 position;     // pixels, y down
    Vec2 delta;        // movement since the previous list
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t {
    Left1,
    Right1,
    Up1,
    Down1,  // W A S D: the left stick
    Left2,
    Right2,
    Up2,
    Down2,  // arrow keys: the right stick
    Escape,
    Fullscreen,
    Replay,
    Confirm,
    Pause,
    Any,
    Count
};

// The kind of device a player last pressed something on (the interface shows key hints only
// to players who use keys or a controller).
enum class InputDevice : uint8_t { None, Touch, Mouse, Keyboard, Controller };

class Input {
  public:
    static constexpr int kMaxFingers = 16;

    // --- what the game reads ---
    const std::vector<Touch>& frameTouches() const { return frameTouches_; }
    const std::vector<Touch>& tickTouches() const { return tickTouches_; }
    int touchCount() const;  // fingers down now
    Vec2 screenSize() const { return screen_; }
    // Stick from keys, controllers or a script, side 0 left, 1 right: a vector in the unit
    // disc while held, nothing when released.
    std::optional<Vec2> stick(int side) const;
    // Key went down in this frame.
    bool pressed(Key k) const { return k < Key::Count && pressedFrame_[static_cast<size_t>(k)]; }
    bool held(Key k) const { return k < Key::Count && held_[static_cast<size_t>(k)]; }
    // The app lost the focus or went to the background since the previous frame (a match
    // pauses, the settings are saved).
    bool suspended() const { return suspendedFrame_; }
    // What the player pressed last: a touch, the mouse, a key or a controller (None until then).
    InputDevice lastDevice() const { return lastDevice_; }

    // --- what the platform feeds ---
    // Sizes that are not positive and finite are ignored.
    void setScreenSize(Vec2 s);
    // Raw finger events with a device-wide key (SDL touch and finger ids folded together).
    // Coordinates are normalised 0..1 and clamped.
    void fingerDown(int64_t key, Vec2 norm);
    void fingerMove(int64_t key, Vec2 norm);
    void fingerUp(int64_t key, Vec2 norm);
    // Every finger lets go (focus lost, app to background).
    void releaseAll();
    // The app lost the focus or is going to the background; seen by the next frame.
    void suspend() { suspendPending_ = true; }
    void keyEvent(Key k, bool down);
    // Sticks longer than 1 are shortened to 1; a side other than 0 or 1 is ignored.
    void setControllerStick(int side, std::optional<Vec2> v);
    void setScriptStick(int side, std::optional<Vec2> v);
    // The platform says which kind of device a press came from.
    void deviceUsed(InputDevice d) { lastDevice_ = d; }

    // The engine calls these at each frame start and each physics tick start.
    void beginFrame();
    void beginTick();

    // --- replays ---
    // The next frame / tick list is this recorded one instead of the fingers'.
    void replayFrameTouches(std::vector<Touch> list) { replayFrame_ = std::move(list); }
    void replayTickTouches(std::vector<Touch> list) { replayTick_ = std::move(list); }

  private:
    struct Finger {
        bool down = false;
        int64_t key = 0;
        Vec2 pos;
        // Pending phases since the last frame / tick list.
        bool beganF = false, endedF = false;
        bool beganT = false, endedT = false;
        Vec2 downPos;
        Vec2 lastF, lastT;                  // positions at the last frame / tick list
        bool liveF = false, liveT = false;  // still listed (not yet reported ended)
    };
    Finger* byKey(int64_t key);
    Vec2 toPixels(Vec2 norm, Vec2 fallback) const;
    void buildList(bool frame);
    void lift(Finger& f);
    // Moves what one list still owes a finger whose slot is taken again into that list's queue.
    void settle(int id, bool frame);

    Vec2 screen_{1280, 720};
    std::array<Finger, kMaxFingers> fingers_{};
    std::vector<Touch> frameTouches_, tickTouches_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedFrame_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedPending_{};
    std::optional<Vec2> controller_[2];
    std::optional<Vec2> script_[2];
    // Entries owed to the next frame / tick list by fingers whose slot was reused.
    std::vector<Touch> owedF_, owedT_;
    bool anyHeld_ = false;  // Key::Any held on its own (a key without a name of its own)
    std::optional<std::vector<Touch>> replayFrame_, replayTick_;
    bool suspendPending_ = false, suspendedFrame_ = false;
    InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace sf
