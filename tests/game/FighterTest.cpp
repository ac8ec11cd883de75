/*
 * Checks the fighter's controls and balance one piece at a time, in small scenes built in code
 * instead of the full match. Each test makes a new world, adds the behaviour under test with the
 * few bodies it needs, and runs a tick or a frame where the behaviour must have started first. It
 * then feeds in touches, a script stick or field values, advances by an exact number of ticks and
 * reads back the stick's vector or the body's movement. The tick counts are part of what is
 * checked, so a change in the order of work within a tick can break these tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/ColideResetJump.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/JoystickTouchController.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// A stick at a known place: centre (190, 170) in canvas units, 240 across, on a 1280 x 720
// screen (one canvas unit per pixel); in screen pixels, y down, the centre is (190, 550).
struct StickRig : Sandbox {
    LeftJoystick* stick = nullptr;
    StickRig(bool fixed) {
        sf::GameObject* bg = object("Left Joystick");
        auto* img = world().addComponent<sf::ScreenImage>(bg);
        // With both anchors at the lower left corner, anchoredPosition is measured from that
        // corner with y up, so 170 up is 720 - 170 = 550 down in screen pixels.
        img->anchorMin = img->anchorMax = {0, 0};
        img->anchoredPosition = {190, 170};
        img->sizeDelta = {240, 240};
        sf::GameObject* knob = object("Knob", {}, bg);
        world().addComponent<sf::ScreenImage>(knob)->sizeDelta = {96, 96};
        stick = world().addBehaviour<LeftJoystick>(bg);
        stick->joystickStaysInFixedPosition = fixed;
        sf::GameObject* ctl = object("Joysticks");
        auto* c = world().addBehaviour<DualJoystickTouchContoller>(ctl);
        c->leftJoystickBackgroundImage = img;
        // The fields above are filled in before this first tick, so the stick and its controller
        // start with their images and mode in place.
        ticks(1);
    }
    // Phase 0 puts the finger down, 1 moves it and 2 lifts it. The same finger number is used
    // throughout so that the three count as one touch. Pixels become fractions of the screen:
    // (190, 550) is sent as about (0.148, 0.764).
    void touch(int phase, Vec2 px) {
        Vec2 n{px.x / 1280, px.y / 720};
        if (phase == 0) input().fingerDown(7, n);
        if (phase == 1) input().fingerMove(7, n);
        if (phase == 2) input().fingerUp(7, n);
    }
};

TEST(Sticks, FixedStickGivesOffsetsUpToAQuarter) {
    struct Case {
        Vec2 px;
        Vec2 expected;
    } cases[] = {
        {{190, 550}, {0, 0}},       // on the centre: touching, no direction
        {{220, 550}, {0.25f, 0}},   // a quarter of the half-size: already full deflection
        {{310, 550}, {0.25f, 0}},   // at the edge
        {{190, 520}, {0, 0.25f}},   // up (screen y is down)
        {{205, 550}, {0.125f, 0}},  // an eighth: half deflection
        {{300, 440}, {0.1767767f, 0.1767767f}},
    };
    for (const Case& c : cases) {
        StickRig rig(true);
        rig.touch(0, c.px);
        rig.ticks(1);
        EXPECT_TRUE(rig.stick->IsTouching);
        EXPECT_NEAR(rig.stick->inputVector.x, c.expected.x, 1e-4f) << c.px.x << "," << c.px.y;
        EXPECT_NEAR(rig.stick->inputVector.y, c.expected.y, 1e-4f) << c.px.x << "," << c.px.y;
        EXPECT_LE(rig.stick->inputVector.xy().magnitude(), 0.25f + 1e-6f);
        rig.touch(2, c.px);
        rig.ticks(1);
        EXPECT_FALSE(rig.stick->IsTouching);
        EXPECT_EQ(rig.stick->inputVector.xy(), Vec2(0, 0));
    }
}

TEST(Sticks, FloatingStickCentresUnderTheFingerAndFollowsIt) {
    StickRig rig(false);
    // A floating stick takes its centre from the first touch, so the same finger gives no
    // direction until it moves. Moving 30 pixels then gives 30 / 120 = 0.25, full deflection.
    rig.touch(0, {400, 300});
    rig.ticks(1);
    EXPECT_NEAR(rig.stick->inputVector.xy().magnitude(), 0.0f, 1e-4f);
    rig.touch(1, {430, 300});
    rig.ticks(1);
    EXPECT_NEAR(rig.stick->inputVector.x, 0.25f, 1e-4f);
    // Dragging far past the reach pulls the stick along but never past the screen's middle.
    rig.touch(1, {900, 300});
    rig.ticks(1);
    EXPECT_NEAR(rig.stick->inputVector.xy().magnitude(), 0.25f, 1e-4f);
    // The screen's middle is at 640, so a stick 240 wide can have its centre no further right than
    // 520, even with the finger at 900.
    sf::ScreenImage::Rect r = rig.stick->bgImage->rect({1280, 720});
    EXPECT_LE(r.x + r.w, 640.0f + 1e-3f);
}

TEST(Sticks, TouchOnTheMiddleLineBelongsToNeitherStick) {
    StickRig rig(false);
    // 640 is exactly half of 1280. Two ticks pass so that a late claim on the touch would show as
    // well.
    rig.touch(0, {640, 300});
    rig.ticks(2);
    EXPECT_FALSE(rig.stick->IsTouching);
}

TEST(Sticks, ReleaseIsSeenByTheVeryNextTick) {
    StickRig rig(true);
    rig.touch(0, {310, 550});
    rig.ticks(1);
    ASSERT_GT(rig.stick->inputVector.x, 0.2f);
    // A reader running in the same tick as the release already sees zero.
    rig.touch(2, {310, 550});
    float seen = -1;
    // The hook reads the stick inside the tick, before the physics step, where a check after
    // ticks() would come too late to tell. seen starts at -1, so the test also fails if the hook
    // is not called.
    rig.world().beforePhysicsStep = [&] { seen = rig.stick->inputVector.x; };
    rig.ticks(1);
    EXPECT_EQ(seen, 0.0f);
}

TEST(Sticks, KeysAndScriptsFeedTheSameContract) {
    StickRig rig(true);
    // A script stick has length 1 at full deflection and is scaled to the 0.25 of a touch: 0.6 and
    // 0.8 become 0.15 and 0.2.
    rig.input().setScriptStick(0, Vec2{0.6f, 0.8f});
    rig.ticks(1);
    EXPECT_TRUE(rig.stick->IsTouching);
    EXPECT_NEAR(rig.stick->inputVector.x, 0.15f, 1e-5f);
    EXPECT_NEAR(rig.stick->inputVector.y, 0.2f, 1e-5f);
    rig.input().setScriptStick(0, std::nullopt);
    rig.ticks(1);
    EXPECT_FALSE(rig.stick->IsTouching);
    EXPECT_EQ(rig.stick->inputVector.xy(), Vec2(0, 0));
}

// A controller steering a free body, with no gravity: its moves are easy to see.
struct Steered : Sandbox {
    PlayerDirection* pd = nullptr;
    sf::RigidBody* body = nullptr;
    Steered() {
        world().physics().setGravity({0, 0});
        state()->Gravity = false;
        sf::GameObject* b = object("Body");
        body = world().addComponent<sf::RigidBody>(b);
        world().addComponent<sf::CircleCollider>(b);
        sf::GameObject* c = object("bout1");
        pd = world().addBehaviour<PlayerDirection>(c);
        // The body is attached before the first tick, so the controller has it from its start.
        // With gravity off, sideways movement comes from steering alone.
        pd->rb = body;
        pd->speed = 5;
        pd->AiMaster = true;
        ticks(1);
    }
};

TEST(PlayerControl, StunnedFighterSteersAgainOnTheFourteenthTick) {
    Steered s;
    s.pd->stunBras = 100;
    int firstMove = 0;
    for (int t = 1; t <= 20 && !firstMove; ++t) {
        // The direction is given again before each tick, so a tick without movement is due to the
        // stun and not to a lost direction. The loop stops at the first movement; firstMove stays
        // 0 if there is none within 20 ticks.
        s.pd->direction = {1, 0};
        float x = s.body->position().x;
        s.ticks(1);
        if (s.body->position().x > x + 1e-4f) firstMove = t;
    }
    EXPECT_EQ(firstMove, 14);
}

TEST(PlayerControl, DeviationMovesWithTheStickReleased) {
    Steered s;
    s.pd->Devx = 0.5f;
    s.pd->direction = {};
    s.ticks(10);
    EXPECT_GT(s.body->position().x, 0.5f);
    // The deviation is written into direction and reaches full strength there: a Devx of 0.5 with
    // no stick ends as 1.
    EXPECT_NEAR(s.pd->direction.x, 1.0f, 1e-5f);
}

TEST(Balance, StunnedPartIsNotRightedForSevenTicks) {
    Sandbox sb;
    sb.world().physics().setGravity({0, 0});
    sf::GameObject* o = sb.object("Part");
    o->setRotation(30);
    auto* rb = sb.world().addComponent<sf::RigidBody>(o);
    rb->authoredAngularDrag = 0;
    sb.world().addComponent<sf::BoxCollider>(o);
    auto* e = sb.world().addBehaviour<Equilibre>(o);
    sb.ticks(1);
    e->stun = 10;
    // The starting tick may already have turned the part from its 30 degrees, so the angle to hold
    // is read after it, once the stun is set.
    float held = rb->rotation();
    for (int t = 1; t <= 7; ++t) {
        sb.ticks(1);
        EXPECT_NEAR(rb->rotation(), held, 1e-3f) << "tick " << t;
    }
    sb.ticks(1);
    EXPECT_LT(rb->rotation(), held - 1.0f);
}

TEST(Balance, SmallTiltTurnsBackByTheSineRule) {
    Sandbox sb;
    sb.world().physics().setGravity({0, 0});
    sf::GameObject* o = sb.object("Part");
    o->setRotation(4);
    auto* rb = sb.world().addComponent<sf::RigidBody>(o);
    rb->authoredAngularDrag = 0;
    sb.world().addComponent<sf::BoxCollider>(o);
    auto* e = sb.world().addBehaviour<Equilibre>(o);
    sb.frames(1);  // starts the behaviour
    // Clearing the turning speed left from the start makes the first tick below only measure, so
    // the two ticks together hold a single correction.
    e->revSpeed = 0;
    float a = rb->rotation();
    sb.ticks(1);  // measures the tilt
    sb.ticks(1);  // turns back
    // The speed is 5000 times the sine of half the tilt, in degrees per second, applied for one
    // tick of 0.02 s. At 4 degrees that is 5000 x 0.0349 x 0.02, about 3.5 degrees, leaving about
    // 0.5.
    EXPECT_NEAR(rb->rotation(), a - 5000 * std::sin(a * sf::kDegToRad / 2) * 0.02f, 0.05f);
}

TEST(Balance, FootPushesForAHundredAndOneTicks) {
    Sandbox sb;
    sf::GameObject* ground = sb.object("Ground", {0, -0.5f});
    ground->tag = "sol";
    sb.world().addComponent<sf::BoxCollider>(ground)->setSize({20, 1});
    sf::GameObject* foot = sb.object("Foot", {0, 0.3f});
    sb.world().addComponent<sf::RigidBody>(foot);
    sb.world().addComponent<sf::BoxCollider>(foot)->setSize({1, 0.3f});
    auto* p = sb.world().addBehaviour<Pied>(foot);
    // The hip is far from the foot and has no gravity, so the push has a body to act on without
    // disturbing the foot's contact with the ground.
    sf::GameObject* hip = sb.object("Hip", {10, 10});
    auto* hipBody = sb.world().addComponent<sf::RigidBody>(hip);
    hipBody->authoredGravityScale = 0;
    p->rg = hipBody;
    p->puissanceJump = 1;
    int pushing = 0;
    sb.world().onTickStart = [&] {
        if (p->haut) ++pushing;
    };
    // 300 ticks is well beyond the expected 101, so a push that started again or did not stop
    // would raise the count.
    sb.ticks(300);
    EXPECT_EQ(pushing, 101);
    EXPECT_FALSE(p->haut);
}

TEST(Balance, GrowthPickUpWorksOnce) {
    Sandbox sb;
    sb.world().physics().setGravity({0, 0});
    sf::GameObject* pick = sb.object("Pick", {0, 0});
    auto* box = sb.world().addComponent<sf::BoxCollider>(pick);
    box->size = {4, 4};
    box->trigger = true;
    // The size and trigger fields are set directly, and rebuild() follows so that the collider
    // takes them up.
    box->rebuild();
    sb.world().addBehaviour<ColideResetJump>(pick);
    auto group = [&](const char* name, float x) {
        sf::GameObject* root = sb.object(name, {x, 0});
        sf::GameObject* part = sb.object("Part", {x, 0}, root);
        part->setLayer(11);
        sb.world().addComponent<sf::RigidBody>(part);
        sb.world().addComponent<sf::CircleCollider>(part);
        return part;
    };
    sf::GameObject* first = group("A", 0);
    sb.ticks(2);
    EXPECT_NEAR(first->localScale().x, 1.3f, 1e-5f);
    EXPECT_FALSE(pick->activeSelf());
    // The pick-up switched itself off after growing the first part. Switching it on again shows
    // that it also remembers being used: the second part lies inside its box and must keep its
    // scale of 1.
    pick->setActive(true);
    sf::GameObject* second = group("B", 0.5f);
    sb.ticks(2);
    EXPECT_NEAR(second->localScale().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace game::test
