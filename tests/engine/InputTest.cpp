#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace sf::test {
namespace {

// "B0(100,100) E0(120,100)": phase, finger id and position of each entry.
std::string Show(const std::vector<Touch>& list) {
    std::string s;
    for (const Touch& t : list) {
        char phase = "BMSE"[static_cast<int>(t.phase)];
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%c%d(%g,%g)", s.empty() ? "" : " ", phase, t.fingerId,
                      static_cast<double>(t.position.x), static_cast<double>(t.position.y));
        s += buf;
    }
    return s;
}

// Follows the lists the way a game would and fails on an entry that does not fit what came
// before: a Began for a finger it already holds, anything else for one it does not.
struct Follower {
    std::map<int, Vec2> held;
    void read(const std::vector<Touch>& list) {
        for (const Touch& t : list) {
            bool known = held.count(t.fingerId) > 0;
            if (t.phase == TouchPhase::Began) {
                EXPECT_FALSE(known) << "finger " << t.fingerId << " began twice";
                held[t.fingerId] = t.position;
                continue;
            }
            ASSERT_TRUE(known) << "finger " << t.fingerId << " not begun";
            Vec2 expected = held[t.fingerId] + t.delta;
            EXPECT_FLOAT_EQ(expected.x, t.position.x);
            EXPECT_FLOAT_EQ(expected.y, t.position.y);
            if (t.phase == TouchPhase::Ended) {
                held.erase(t.fingerId);
            } else {
                held[t.fingerId] = t.position;
            }
        }
    }
};

struct InputTest : ::testing::Test {
    Input in;
    void SetUp() override { in.setScreenSize({1000, 500}); }
    // Position in pixels of this screen to the normalised form the platform feeds.
    static Vec2 N(float x, float y) { return {x / 1000.0f, y / 500.0f}; }
};

TEST_F(InputTest, TapInsideOneFrameShowsBeganThenEndedInBothLists) {
    in.beginFrame();
    in.beginTick();
    in.fingerDown(5, N(100, 100));
    in.fingerMove(5, N(110, 100));
    in.fingerUp(5, N(120, 100));
    EXPECT_EQ(in.touchCount(), 0);

    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(100,100) E0(120,100)");
    EXPECT_EQ(in.frameTouches()[1].delta, Vec2(20, 0));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "");

    // The tick list keeps its own pending state: the tap still shows there.
    in.beginTick();
    EXPECT_EQ(Show(in.tickTouches()), "B0(100,100) E0(120,100)");
    in.beginTick();
    EXPECT_EQ(Show(in.tickTouches()), "");
}

TEST_F(InputTest, TouchBetweenTicksBeginsInExactlyOneTickList) {
    in.fingerDown(9, N(100, 100));
    in.fingerMove(9, N(130, 140));
    int beganTicks = 0, beganFrames = 0;
    Follower frames, ticks;
    // Frames at 60 Hz and ticks at 50 Hz over a few steps, the finger moving now and then.
    for (int step = 0; step < 12; ++step) {
        in.beginFrame();
        frames.read(in.frameTouches());
        for (const Touch& t : in.frameTouches())
            beganFrames += t.phase == TouchPhase::Began;
        if (step % 6 != 5) {
            in.beginTick();
            ticks.read(in.tickTouches());
            for (const Touch& t : in.tickTouches())
                beganTicks += t.phase == TouchPhase::Began;
        }
        if (step == 3) in.fingerMove(9, N(150, 140));
    }
    EXPECT_EQ(beganTicks, 1);
    EXPECT_EQ(beganFrames, 1);

    // A finger that went down and moved shows Began where it is now, delta from where it landed.
    Input fresh;
    fresh.setScreenSize({1000, 500});
    fresh.fingerDown(1, N(100, 100));
    fresh.fingerMove(1, N(130, 140));
    fresh.beginTick();
    ASSERT_EQ(Show(fresh.tickTouches()), "B0(130,140)");
    EXPECT_EQ(fresh.tickTouches()[0].delta, Vec2(30, 40));
    fresh.beginTick();
    EXPECT_EQ(Show(fresh.tickTouches()), "S0(130,140)");
    fresh.fingerMove(1, N(135, 140));
    fresh.beginTick();
    EXPECT_EQ(Show(fresh.tickTouches()), "M0(135,140)");
    EXPECT_EQ(fresh.tickTouches()[0].delta, Vec2(5, 0));
    fresh.fingerUp(1, N(140, 140));
    fresh.beginTick();
    EXPECT_EQ(Show(fresh.tickTouches()), "E0(140,140)");
    EXPECT_EQ(fresh.tickTouches()[0].delta, Vec2(5, 0));
}

TEST_F(InputTest, FingerIdsAreTheLowestFree) {
    in.fingerDown(100, N(0, 0));
    in.fingerDown(200, N(0, 0));
    in.fingerDown(300, N(0, 0));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(0,0) B1(0,0) B2(0,0)");
    in.fingerUp(200, N(0, 0));
    in.fingerDown(400, N(10, 0));  // takes 1 again
    in.fingerDown(500, N(20, 0));  // 3
    in.beginFrame();
    // The old finger 1 ends before the new one begins, so a follower never sees 1 twice.
    EXPECT_EQ(Show(in.frameTouches()), "E1(0,0) S0(0,0) B1(10,0) S2(0,0) B3(20,0)");
    EXPECT_EQ(in.touchCount(), 4);
}

TEST_F(InputTest, SlotReusedBeforeEitherListKeepsEveryTap) {
    Follower frames, ticks;
    in.fingerDown(1, N(10, 10));
    in.beginFrame();
    in.beginTick();
    frames.read(in.frameTouches());
    ticks.read(in.tickTouches());
    // Finger 0 lifts, then three quick taps take slot 0 again before the next lists.
    in.fingerUp(1, N(10, 10));
    for (int i = 0; i < 3; ++i) {
        in.fingerDown(2 + i, N(100.0f * static_cast<float>(i + 1), 0));
        in.fingerUp(2 + i, N(100.0f * static_cast<float>(i + 1), 0));
    }
    in.beginFrame();
    in.beginTick();
    const char* expected = "E0(10,10) B0(100,0) E0(100,0) B0(200,0) E0(200,0) B0(300,0) E0(300,0)";
    EXPECT_EQ(Show(in.frameTouches()), expected);
    EXPECT_EQ(Show(in.tickTouches()), expected);
    frames.read(in.frameTouches());
    ticks.read(in.tickTouches());
    EXPECT_TRUE(frames.held.empty());
    EXPECT_TRUE(ticks.held.empty());
}

TEST_F(InputTest, TicksStoppedForLongDoNotStickOrGrowWithoutBound) {
    Follower ticks, frames;
    in.fingerDown(1, N(0, 0));  // one finger the tick list has seen
    in.beginTick();
    ticks.read(in.tickTouches());
    in.fingerUp(1, N(0, 0));
    // Game paused: frames keep coming, ticks do not, and the player taps a lot.
    for (int i = 0; i < 500; ++i) {
        in.fingerDown(10 + i, N(5, 5));
        in.fingerUp(10 + i, N(5, 5));
        in.beginFrame();
        frames.read(in.frameTouches());
    }
    in.fingerDown(9999, N(7, 7));
    EXPECT_EQ(in.touchCount(), 1);
    in.beginTick();
    ticks.read(in.tickTouches());
    EXPECT_LE(in.tickTouches().size(), 2u * Input::kMaxFingers + 2);
    ASSERT_EQ(ticks.held.size(), 1u);  // only the finger that is down now
    EXPECT_EQ(ticks.held.begin()->second, Vec2(7, 7));
}

TEST_F(InputTest, FingersBeyondTheLimitAreIgnoredAndReleaseAllEndsTheRest) {
    Follower frames;
    for (int i = 0; i < Input::kMaxFingers + 3; ++i)
        in.fingerDown(i, N(1, 1));
    EXPECT_EQ(in.touchCount(), Input::kMaxFingers);
    in.fingerMove(Input::kMaxFingers + 1, N(50, 50));  // an ignored finger moves and lifts
    in.fingerUp(Input::kMaxFingers + 1, N(50, 50));
    in.beginFrame();
    frames.read(in.frameTouches());
    EXPECT_EQ(in.frameTouches().size(), static_cast<size_t>(Input::kMaxFingers));

    in.releaseAll();
    EXPECT_EQ(in.touchCount(), 0);
    in.beginFrame();
    frames.read(in.frameTouches());
    EXPECT_TRUE(frames.held.empty());
    // Events for the released fingers change nothing.
    in.fingerMove(3, N(9, 9));
    in.fingerUp(3, N(9, 9));
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "");
}

TEST_F(InputTest, BrokenCoordinatesAreClampedOrKept) {
    in.fingerDown(1, {1.5f, -0.25f});
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "B0(1000,0)");
    in.fingerMove(1, {NAN, 0.5f});  // x not a number: keeps the last x
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "M0(1000,250)");
    in.fingerDown(2, {INFINITY, NAN});  // nothing usable: the middle of the screen
    in.beginFrame();
    EXPECT_EQ(Show(in.frameTouches()), "S0(1000,250) B1(500,250)");
}

TEST_F(InputTest, PressedLastsOneFrameAndAnyFollowsEveryKey) {
    in.keyEvent(Key::Confirm, true);
    in.keyEvent(Key::Confirm, false);  // down and up between frames still counts
    EXPECT_FALSE(in.pressed(Key::Confirm));
    in.beginFrame();
    EXPECT_TRUE(in.pressed(Key::Confirm));
    EXPECT_TRUE(in.pressed(Key::Any));
    EXPECT_FALSE(in.held(Key::Confirm));
    in.beginFrame();
    EXPECT_FALSE(in.pressed(Key::Confirm));

    in.keyEvent(Key::Up1, true);
    in.keyEvent(Key::Up1, true);  // repeat: not a second press
    in.beginFrame();
    EXPECT_TRUE(in.pressed(Key::Up1));
    EXPECT_TRUE(in.held(Key::Any));
    in.keyEvent(Key::Any, true);  // a key with no name of its own
    in.keyEvent(Key::Any, false);
    in.beginFrame();
    EXPECT_FALSE(in.pressed(Key::Up1));
    EXPECT_TRUE(in.pressed(Key::Any));
    EXPECT_TRUE(in.held(Key::Any));  // Up1 is still down
    in.keyEvent(Key::Up1, false);
    EXPECT_FALSE(in.held(Key::Any));
    EXPECT_FALSE(in.pressed(Key::Count));
    in.keyEvent(Key::Count, true);  // out of range: ignored
    EXPECT_FALSE(in.held(Key::Count));
}

struct StickCase {
    std::vector<Key> keys;
    int side;
    std::optional<Vec2> expected;
};

TEST(InputStick, KeyboardGivesUnitVectors) {
    const float d = std::sqrt(0.5f);
    const std::vector<StickCase> cases = {
        {{}, 0, std::nullopt},
        {{Key::Up1}, 0, Vec2{0, 1}},
        {{Key::Down1}, 0, Vec2{0, -1}},
        {{Key::Left1}, 0, Vec2{-1, 0}},
        {{Key::Right1}, 0, Vec2{1, 0}},
        {{Key::Up1, Key::Right1}, 0, Vec2{d, d}},
        {{Key::Down1, Key::Left1}, 0, Vec2{-d, -d}},
        {{Key::Left1, Key::Right1}, 0, Vec2{0, 0}},  // held but cancelled: centred
        {{Key::Left1, Key::Right1, Key::Up1}, 0, Vec2{0, 1}},
        {{Key::Up1}, 1, std::nullopt},  // WASD never moves the right stick
        {{Key::Up2, Key::Left2}, 1, Vec2{-d, d}},
        {{Key::Down2}, 1, Vec2{0, -1}},
        {{Key::Down2}, 0, std::nullopt},
        {{Key::Up1}, 2, std::nullopt},  // no such side
    };
    for (const StickCase& c : cases) {
        Input in;
        for (Key k : c.keys)
            in.keyEvent(k, true);
        std::optional<Vec2> got = in.stick(c.side);
        SCOPED_TRACE("keys " + std::to_string(c.keys.size()) + " side " + std::to_string(c.side));
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, 1e-6f);
        EXPECT_NEAR(got->y, c.expected->y, 1e-6f);
    }
}

TEST(InputStick, ScriptThenKeysThenController) {
    Input in;
    in.setControllerStick(1, Vec2{0.5f, 0});
    EXPECT_EQ(in.stick(1), Vec2(0.5f, 0));
    in.keyEvent(Key::Up2, true);
    EXPECT_EQ(in.stick(1), Vec2(0, 1));
    in.setScriptStick(1, Vec2{0, -0.25f});
    EXPECT_EQ(in.stick(1), Vec2(0, -0.25f));
    in.setScriptStick(1, std::nullopt);
    in.keyEvent(Key::Up2, false);
    EXPECT_EQ(in.stick(1), Vec2(0.5f, 0));
    EXPECT_EQ(in.stick(0), std::nullopt);

    // Out of the disc, not a number, or a side that does not exist.
    in.setScriptStick(0, Vec2{3, 4});
    EXPECT_EQ(in.stick(0), Vec2(0.6f, 0.8f));
    in.setScriptStick(0, Vec2{NAN, 0});
    EXPECT_EQ(in.stick(0), std::nullopt);
    in.setControllerStick(7, Vec2{1, 0});
    in.setControllerStick(-1, Vec2{1, 0});
    EXPECT_EQ(in.stick(0), std::nullopt);
}

}  // namespace
}  // namespace sf::test
