/*
 * Checks how SDL game controllers become sticks and keys in Input. Stick shaping is tested as a
 * plain function. The other tests mostly attach virtual joysticks, set an axis or a button, and
 * call pump, which lets SDL notice the change and hands each queued event to SdlInput::handle; the
 * outcome is then read from Input. Without pump a change stays unseen, and pressed is read only
 * after a further beginFrame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/SdlInput.hpp"

namespace sf::test {
namespace {

struct StickCase {
    Vec2 raw, shaped;
};

// The dead zone works on the length of the vector: 0.2 and below gives zero, and the rest is
// stretched to reach 1. For (0.3, 0.4) the length 0.5 becomes (0.5 - 0.2) / 0.8 = 0.375, and the
// unchanged direction (0.6, 0.8) gives (0.225, 0.3). Lengths above 1 are cut to 1, and a NaN gives
// zero.
TEST(InputController, StickDeadZoneIsRadialAndReachesOne) {
    const float d = std::sqrt(0.5f);
    const std::vector<StickCase> cases = {
        {{0, 0}, {0, 0}},
        {{0.2f, 0}, {0, 0}},
        {{0.19f, 0.05f}, {0, 0}},                    // each axis small, and so is the length
        {{0.15f, 0.15f}, {0.0107233f, 0.0107233f}},  // each axis small, the length is not
        {{0.6f, 0}, {0.5f, 0}},
        {{0, -1}, {0, -1}},
        {{0.3f, 0.4f}, {0.225f, 0.3f}},
        {{1, 1}, {d, d}},  // a square gate corner stays in the disc
        {{NAN, 0.5f}, {0, 0}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.raw.x) + "," + std::to_string(c.raw.y));
        Vec2 got = SdlInput::ShapeStick(c.raw);
        EXPECT_NEAR(got.x, c.shaped.x, 1e-5f);
        EXPECT_NEAR(got.y, c.shaped.y, 1e-5f);
    }
}

// Virtual game controllers through SDL's own joystick layer, so opening, mapping and
// unplugging run for real.
struct InputControllerSdl : ::testing::Test {
    Input in;
    std::vector<std::string> log;
    // Works on in, which is declared earlier and so outlives it.
    std::unique_ptr<SdlInput> sdl;
    // TearDown also runs after a skip, so it must know whether SDL was started.
    bool up = false;

    void SetUp() override {
        SetLogCapture(&log);
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no SDL game controller support: " << SDL_GetError();
        up = true;
        // A real pad would take side 0 and send events of its own.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
        sdl = std::make_unique<SdlInput>(in);
    }
    void TearDown() override {
        // SdlInput goes first, then the joysticks, and SDL last, because the handles are of no use
        // once SDL has quit.
        sdl.reset();
        for (SDL_Joystick* j : joysticks)
            SDL_JoystickClose(j);
        if (up) SDL_Quit();
        SetLogCapture(nullptr);
    }
    std::vector<SDL_Joystick*> joysticks;
    SDL_Joystick* attach() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // With the full set of axes and buttons, SDL's enum values serve directly as raw indices
        // in axis and button below.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        joysticks.push_back(j);
        // Delivers the event for the new device, so the pad is known to SdlInput before the test
        // goes on.
        pump();
        return j;
    }
    void detach(SDL_Joystick* j) {
        int index = -1;
        // Device indices shift as joysticks come and go, so the current one is found through the
        // instance ID, which stays the same.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j)) index = i;
        ASSERT_GE(index, 0);
        // Closed only after the search, which still needs the open joystick. It also leaves the
        // list, or TearDown would close it again.
        SDL_JoystickClose(j);
        joysticks.erase(std::find(joysticks.begin(), joysticks.end(), j));
        SDL_JoystickDetachVirtual(index);
        pump();
    }
    void pump() {
        // Virtual axes and buttons take effect at this update, which queues the events read below.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            sdl->handle(e);
    }
    static void axis(SDL_Joystick* j, SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(j, a, v);
    }
    static void button(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
    }
};

TEST_F(InputControllerSdl, PadsDriveSidesInOrderAndLetGoWhenUnplugged) {
    SDL_Joystick* first = attach();
    ASSERT_EQ(sdl->controllerCount(), 1);
    // A connected pad at rest gives no value instead of (0, 0).
    EXPECT_EQ(in.stick(0), std::nullopt);

    // 3000 of 32767 is about 0.09, below the dead zone of 0.2.
    axis(first, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    pump();
    EXPECT_EQ(in.stick(0), std::nullopt);
    axis(first, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's vertical axis grows downwards, so the sign is turned and -32768 must come out as 1.
    axis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
    pump();
    ASSERT_TRUE(in.stick(0).has_value());
    EXPECT_NEAR(in.stick(0)->x, 0, 1e-6f);
    EXPECT_NEAR(in.stick(0)->y, 1, 1e-6f);

    SDL_Joystick* second = attach();
    ASSERT_EQ(sdl->controllerCount(), 2);
    // Left and up together must give a vector of length 1, as a stick would, not (-1, 1).
    button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    button(second, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pump();
    const float d = std::sqrt(0.5f);
    ASSERT_TRUE(in.stick(1).has_value());
    EXPECT_NEAR(in.stick(1)->x, -d, 1e-6f);
    EXPECT_NEAR(in.stick(1)->y, d, 1e-6f);
    EXPECT_NEAR(in.stick(0)->y, 1, 1e-6f);

    // Start pauses, A confirms, and both count as any key.
    in.beginFrame();
    button(first, SDL_CONTROLLER_BUTTON_START, true);
    button(second, SDL_CONTROLLER_BUTTON_A, true);
    pump();
    EXPECT_TRUE(in.held(Key::Pause));
    EXPECT_TRUE(in.held(Key::Confirm));
    // held changes as soon as the event is handled; pressed is checked once the next frame has
    // begun.
    in.beginFrame();
    EXPECT_TRUE(in.pressed(Key::Pause));
    EXPECT_TRUE(in.pressed(Key::Confirm));
    EXPECT_TRUE(in.pressed(Key::Any));
    button(second, SDL_CONTROLLER_BUTTON_A, false);
    pump();
    EXPECT_FALSE(in.held(Key::Confirm));
    // Start on the first pad and the d-pad on the second are still down.
    EXPECT_TRUE(in.held(Key::Any));

    // The first pad goes: its held Start lets go and the second pad moves to side 0.
    detach(first);
    EXPECT_EQ(sdl->controllerCount(), 1);
    EXPECT_FALSE(in.held(Key::Pause));
    EXPECT_TRUE(in.held(Key::Any));  // the d-pad of the other one is still down
    ASSERT_TRUE(in.stick(0).has_value());
    EXPECT_NEAR(in.stick(0)->x, -d, 1e-6f);
    EXPECT_EQ(in.stick(1), std::nullopt);

    // Focus loss lets go of a held d-pad too.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl->handle(lost);
    EXPECT_EQ(in.stick(0), std::nullopt);
    EXPECT_FALSE(in.held(Key::Any));

    detach(second);
    EXPECT_EQ(sdl->controllerCount(), 0);
}

TEST_F(InputControllerSdl, EventsFromUnknownPadsAreIgnored) {
    // No pad is attached, so no instance has this ID. handle must return false and leave Pause
    // alone.
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 12345;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    EXPECT_FALSE(sdl->handle(e));
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = 99;  // no such device index
    sdl->handle(e);
    EXPECT_EQ(sdl->controllerCount(), 0);
    EXPECT_FALSE(in.held(Key::Pause));
    // Only the failed opening is logged; the stray button event passes without a message.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("could not open game controller 99"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace sf::test
