// Feeds an Input from SDL events: touches, the left mouse button as one more finger, the
// keyboard and game controllers. Touches SDL makes up from the mouse and mouse events it makes
// up from touches are dropped, so one press never counts twice.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"

namespace sf {

class SdlInput {
  public:
    // The finger key of the left mouse button; no folded touch key takes it.
    static constexpr int64_t kMouseKey = std::numeric_limits<int64_t>::min();
    static constexpr float kDeadZone = 0.2f;

    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Call before SDL_Init: stops SDL from turning touches into mouse events and back.
    static void SetHints();

    // True when the event was used.
    bool handle(const SDL_Event& e);

    // Renderer output pixels per window coordinate (2 on a common HiDPI screen).
    void setPixelScale(float scale);
    float pixelScale() const { return pixelScale_; }
    // Asked for the renderer output size in pixels whenever the window size changes; the
    // pixel scale then follows from it. Without it the screen is the window size times the
    // pixel scale.
    void setOutputSizeQuery(std::function<Vec2()> query) { outputSize_ = std::move(query); }
    int controllerCount() const { return static_cast<int>(pads_.size()); }

    // Device-wide key of one SDL finger.
    static int64_t FingerKey(SDL_TouchID touch, SDL_FingerID finger);
    // A raw stick (each axis -1..1) through the radial dead zone, rescaled to reach 1.
    static Vec2 ShapeStick(Vec2 raw);

  private:
    struct Pad {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = -1;
        Vec2 axes;  // left stick, y up
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
    };
    bool onMouse(const SDL_Event& e);
    bool onFinger(const SDL_Event& e);
    bool onKey(const SDL_Event& e);
    bool onWindow(const SDL_Event& e);
    void addPad(int deviceIndex);
    void removePad(SDL_JoystickID id);
    Pad* pad(SDL_JoystickID id);
    void updateSticks();
    void syncKeys(bool freshPress);
    void releaseEverything();
    Vec2 toNormalised(int x, int y) const;

    Input& input_;
    float pixelScale_ = 1.0f;
    std::function<Vec2()> outputSize_;
    bool mouseDown_ = false;
    std::bitset<SDL_NUM_SCANCODES> keysDown_;
    std::vector<Pad> pads_;
    std::bitset<static_cast<size_t>(Key::Count)> sent_;  // key states last passed on
};

}  // namespace sf
