/*
 * Hand-made SDL events go into an SdlInput, and the tests read the result from the Input it feeds:
 * touch lists, held keys, sticks and screen size. Events take effect on held state at once, but
 * touches show in a list only after beginFrame or beginTick builds it. The two lists keep separate
 * pending state, so a change already read by frames still waits for the next tick. The scripted
 * tests carry state from one step to the next, so the order of events is part of what they check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/SdlInput.hpp"

namespace sf::test {
namespace {

// The phase is used as an index into "BMSE", so the text depends on the enum running began, moved,
// stationary, ended from zero. %g drops trailing zeros, which is why 150.0 reads as 150 in the
// expected strings.
std::string Show(const std::vector<Touch>& list) {
    std::string s;
    for (const Touch& t : list) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%c%d(%g,%g)", s.empty() ? "" : " ",
                      "BMSE"[static_cast<int>(t.phase)], t.fingerId,
                      static_cast<double>(t.position.x), static_cast<double>(t.position.y));
        s += buf;
    }
    return s;
}

// SDL gives finger positions as fractions of the window: on the fixture's 1000 by 500 pixel
// screen, (0.1, 0.2) lands at (100, 100).
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions are in window units, unlike finger positions, and are multiplied by the pixel
// scale: at scale 2, (250, 125) becomes (500, 250). A which of SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made up from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is the set of buttons down during the move. The default is a left-button drag; 0 says
// the button is already up, which ends the mouse's finger.
SDL_Event Motion(int x, int y, Uint32 state = SDL_BUTTON_LMASK, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

SDL_Event KeyEv(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

struct InputSdlTest : ::testing::Test {
    Input in;
    // Must stay declared after the Input, since members are built in order and this one is
    // constructed from it.
    SdlInput sdl{in};
    void SetUp() override {
        // The scale has to be in place before the size event: with no output query set, 500 by 250
        // times 2 gives the 1000 by 500 that the positions in the tests rely on.
        sdl.setPixelScale(2);
        ASSERT_TRUE(sdl.handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 250)));
        ASSERT_EQ(in.screenSize(), Vec2(1000, 500));
    }
    // The result is in enum order and includes Key::Any, so an expected list has to be sorted the
    // same way.
    std::vector<Key> heldKeys() const {
        std::vector<Key> keys;
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            if (in.held(static_cast<Key>(k))) keys.push_back(static_cast<Key>(k));
        return keys;
    }
};

TEST_F(InputSdlTest, ScriptedEventsThroughEveryQuirk) {
    // Frame 1: two touch devices, the mouse, and the events that must change nothing.
    EXPECT_TRUE(sdl.handle(Finger(SDL_FINGERDOWN, 7, 1, 0.1f, 0.2f)));
    // SDL can report the mouse as a touch device too. Taking both forms would make two fingers out
    // of one press, so this one is refused, as are the touch-made mouse events below.
    EXPECT_FALSE(sdl.handle(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f)));
    EXPECT_FALSE(sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(sdl.handle(Motion(60, 50, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 50, 50, 0, SDL_BUTTON_RIGHT)));
    sdl.handle(Finger(SDL_FINGERDOWN, 7, 1, 0.15f, 0.2f));    // repeated down: a move
    sdl.handle(Finger(SDL_FINGERMOTION, 7, 99, 0.9f, 0.9f));  // motion without a down
    sdl.handle(Finger(SDL_FINGERUP, 7, 42, 0.9f, 0.9f));      // up for a finger never down
    // The device is part of a finger's identity, so this becomes finger 1 and not a move of finger
    // 0. Its position is clamped to the screen edge: 1.5 gives x 1000 and -0.5 gives y 0.
    sdl.handle(Finger(SDL_FINGERDOWN, 8, 1, 1.5f, -0.5f));    // same finger id, other device
    EXPECT_TRUE(sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 250, 125)));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(150,100) B1(1000,0) B2(500,250)");

    // Frame 2: the mouse drags, and finger 0 lifts and its key comes down again: a new touch.
    sdl.handle(Motion(260, 125));
    sdl.handle(Finger(SDL_FINGERUP, 7, 1, 0.15f, 0.2f));
    // The lift has freed id 0 and the lowest free id is handed out, so the new touch is finger 0
    // again. The list must therefore show the end before the new beginning.
    sdl.handle(Finger(SDL_FINGERDOWN, 7, 1, 0.3f, 0.4f));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "E0(150,100) B0(300,200) S1(1000,0) M2(520,250)");
    // The first tick list sees all of it at once, the short first touch as a whole tap.
    in.beginTick();
    // No tick list has been built until now, so finger 0 still begins where it landed, at
    // (100,100), although frames showed it at (150,100). The mouse's press and drag merge into one
    // beginning at its present place.
    EXPECT_EQ(Show(in.tickTouches()), "B0(100,100) E0(150,100) B0(300,200) B1(1000,0) B2(520,250)");

    // Focus goes in the middle of the touches with a key held.
    sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W));
    // Moves the finger just before the loss, to show that the forced end uses the last known
    // position: 0.35 of 1000 is 350.
    sdl.handle(Finger(SDL_FINGERMOTION, 7, 1, 0.35f, 0.4f));
    EXPECT_TRUE(sdl.handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(heldKeys(), std::vector<Key>{});
    // W alone would point the left stick up, so an empty stick shows that the key was dropped
    // along with the touches.
    EXPECT_EQ(in.stick(0), std::nullopt);
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "E0(350,200) E1(1000,0) E2(520,250)");
    // What the system sends for those fingers afterwards is stale and changes nothing.
    EXPECT_FALSE(sdl.handle(Motion(300, 125)));
    sdl.handle(Button(SDL_MOUSEBUTTONUP, 300, 125));
    sdl.handle(Finger(SDL_FINGERMOTION, 7, 1, 0.5f, 0.5f));
    sdl.handle(Finger(SDL_FINGERUP, 8, 1, 0.5f, 0.5f));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "");
    in.beginTick();
    // The ends were still pending for ticks. Finger 0 stays at (350,200), not (500,250), so the
    // stale events did not alter them either.
    EXPECT_EQ(Show(in.tickTouches()), "E0(350,200) E1(1000,0) E2(520,250)");

    // Input works again, and a mouse button let go out of sight ends its finger on the next move.
    sdl.handle(Finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f));
    sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(500,250) B1(20,20)");
    sdl.handle(Motion(20, 10, 0));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "S0(500,250) E1(40,20)");
}

TEST_F(InputSdlTest, EveryWayOfLeavingReleasesEverything) {
    std::vector<SDL_Event> leaving = {Window(SDL_WINDOWEVENT_FOCUS_LOST),
                                      Window(SDL_WINDOWEVENT_HIDDEN),
                                      Window(SDL_WINDOWEVENT_MINIMIZED)};
    // Going to the background is an application event, not a window event, so the Window helper
    // cannot build it.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    leaving.push_back(background);
    for (const SDL_Event& e : leaving) {
        SCOPED_TRACE(e.type == SDL_WINDOWEVENT ? "window " + std::to_string(e.window.event)
                                               : std::string("background"));
        sdl.handle(Finger(SDL_FINGERDOWN, 3, 3, 0.5f, 0.5f));
        sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 1, 1));
        sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
        // Q has no meaning of its own and holds only Key::Any, which must be let go as well.
        sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_Q));
        ASSERT_EQ(in.touchCount(), 2);
        ASSERT_TRUE(in.stick(1).has_value());
        EXPECT_TRUE(sdl.handle(e));
        EXPECT_EQ(in.touchCount(), 0);
        EXPECT_EQ(heldKeys(), std::vector<Key>{});
        EXPECT_FALSE(in.stick(1).has_value());
        // Uses up the first press. The pressed check after the next beginFrame can then pass only
        // if the second key down counts as new, which needs the release to have forgotten the key.
        in.beginFrame();
        // Keys held across the loss are pressed afresh when they come back.
        sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
        in.beginFrame();
        EXPECT_TRUE(in.pressed(Key::Left2));
        sdl.handle(KeyEv(SDL_KEYUP, SDL_SCANCODE_LEFT));
        sdl.handle(Finger(SDL_FINGERUP, 3, 3, 0.5f, 0.5f));
        in.beginFrame();
    }
}

TEST_F(InputSdlTest, WindowSizeFollowsTheRendererOutput) {
    sdl.setOutputSizeQuery([] { return Vec2{1500, 900}; });
    sdl.handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600));
    EXPECT_EQ(in.screenSize(), Vec2(1500, 900));
    // Output width over window width: 1500 / 1000. The mouse press at (100, 200) then lands at
    // (150, 300).
    EXPECT_FLOAT_EQ(sdl.pixelScale(), 1.5f);
    sdl.handle(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(150,300)");
    // A broken size or a broken answer keeps what was there.
    std::vector<std::string> log;
    // The capture writes into this local vector, so it has to be switched off before the vector
    // goes out of scope.
    SetLogCapture(&log);
    sdl.handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, -5));
    SetLogCapture(nullptr);
    EXPECT_EQ(in.screenSize(), Vec2(1500, 900));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("0x-5"), std::string::npos) << log[0];
    sdl.setOutputSizeQuery([] { return Vec2{0, 0}; });
    sdl.handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 400));
    EXPECT_EQ(in.screenSize(), Vec2(1200, 600));  // window times the last good scale
}

// The held keys may be listed in any order, because the test sorts them.
struct KeyCase {
    SDL_Scancode code;
    std::vector<Key> held;  // besides Key::Any
};

TEST_F(InputSdlTest, KeysMapToTheirMeanings) {
    const std::vector<KeyCase> cases = {
        {SDL_SCANCODE_W, {Key::Up1}},
        {SDL_SCANCODE_A, {Key::Left1}},
        {SDL_SCANCODE_S, {Key::Down1}},
        {SDL_SCANCODE_D, {Key::Right1}},
        {SDL_SCANCODE_UP, {Key::Up2}},
        {SDL_SCANCODE_LEFT, {Key::Left2}},
        {SDL_SCANCODE_DOWN, {Key::Down2}},
        {SDL_SCANCODE_RIGHT, {Key::Right2}},
        {SDL_SCANCODE_ESCAPE, {Key::Escape, Key::Pause}},
        {SDL_SCANCODE_F11, {Key::Fullscreen}},
        {SDL_SCANCODE_R, {Key::Replay}},
        {SDL_SCANCODE_RETURN, {Key::Confirm}},
        {SDL_SCANCODE_SPACE, {Key::Confirm}},
        {SDL_SCANCODE_Q, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("scancode ") + std::to_string(c.code));
        std::vector<Key> expected = c.held;
        expected.push_back(Key::Any);
        // The set puts the expected keys in enum order to match heldKeys; Escape, for instance,
        // expects Escape, Pause and Any, wherever those stand in the enum.
        std::set<Key> sorted(expected.begin(), expected.end());
        expected.assign(sorted.begin(), sorted.end());

        EXPECT_TRUE(sdl.handle(KeyEv(SDL_KEYDOWN, c.code)));
        EXPECT_EQ(heldKeys(), expected);
        in.beginFrame();
        for (Key k : expected)
            EXPECT_TRUE(in.pressed(k)) << static_cast<int>(k);
        sdl.handle(KeyEv(SDL_KEYDOWN, c.code, 1));  // auto-repeat is no new press
        in.beginFrame();
        EXPECT_FALSE(in.pressed(Key::Any));
        sdl.handle(KeyEv(SDL_KEYUP, c.code));
        EXPECT_EQ(heldKeys(), std::vector<Key>{});
    }

    // Two keys with one meaning: letting go of one keeps it held; a scancode out of range.
    sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    sdl.handle(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    sdl.handle(KeyEv(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(in.held(Key::Confirm));
    // A scancode past SDL's table must be turned away before it is used as an index.
    EXPECT_FALSE(sdl.handle(KeyEv(SDL_KEYDOWN, static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 3))));
    sdl.handle(KeyEv(SDL_KEYUP, SDL_SCANCODE_RETURN));
    EXPECT_EQ(heldKeys(), std::vector<Key>{});
}

TEST(InputSdlKeys, FoldedTouchKeysStayApartFromEachOtherAndTheMouse) {
    // A set drops duplicates, so two pairs folding to one key would leave fewer than 4 * 20 = 80
    // entries. The device 1 << 40 has no low bits set, so a fold that ignored the high half would
    // mix it up with device 0.
    std::set<int64_t> keys;
    for (SDL_TouchID touch :
         {SDL_TouchID{0}, SDL_TouchID{1}, SDL_TouchID{-7}, SDL_TouchID{1} << 40})
        for (SDL_FingerID finger = 0; finger < 20; ++finger)
            keys.insert(SdlInput::FingerKey(touch, finger));
    EXPECT_EQ(keys.size(), 80u);
    EXPECT_EQ(keys.count(SdlInput::kMouseKey), 0u);
    // The one pair that would fold onto the mouse key is moved off it.
    EXPECT_NE(SdlInput::FingerKey(0, SdlInput::kMouseKey), SdlInput::kMouseKey);
}

}  // namespace
}  // namespace sf::test
