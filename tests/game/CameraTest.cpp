// The match camera's view size and sliding by mode, the simple follower, and the pose reset.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Camera.hpp"

namespace game::test {
namespace {

using sf::Vec2;
using sf::Vec3;

// A sandbox with two fighters and a camera carrying the follow behaviour. The mode flags enter the
// game state before the behaviour is added; its own fields are set afterwards, before the first
// frame runs.
struct CamRig : Sandbox {
    sf::GameObject *blue, *red, *eye;
    sf::Camera* cam;
    cameraDualJoystick* follow;
    CamRig(bool onePlayer, bool survival, bool twoPlayerSurvival, Vec2 a, Vec2 b, Vec2 at = {}) {
        GameManager* gm = state();
        gm->OnePlayer = onePlayer;
        gm->Survival = survival;
        gm->TwoPlayerSurvival = twoPlayerSurvival;
        blue = object("Blue", a);
        red = object("Red", b);
        eye = object("Main Camera", at);
        cam = world().addComponent<sf::Camera>(eye);
        follow = world().addBehaviour<cameraDualJoystick>(eye);
        follow->Joueur = blue;
        follow->Joueur2 = red;
        follow->tailleCamera = 9;
        follow->TwoPlayerFocusValue = 10.5f;
    }
};

struct SizeCase {
    const char* mode;
    bool onePlayer, survival, twoPlayerSurvival;
    float distance;
    float size;
};

const SizeCase kSizes[] = {
    {"two-player duel", false, false, false, 16.9f, 11.69f},
    {"two-player duel", false, false, false, 20.9f, 12.69f},
    {"two-player duel", false, false, false, 0, 7.465f},
    {"one-player duel", true, false, false, 16.9f, 11.69f},
    {"one-player duel", true, false, false, 21.9f, 12.69f},
    {"two-player survival", false, true, true, 16.9f, 11.69f},
    {"two-player survival", false, true, true, 26.9f, 12.69f},
    {"two-player survival", false, true, true, 0, 10.5f},  // not below the focus value
    {"one-player survival", true, true, false, 40, 9},     // the start size stays
    {"one-player survival", false, true, false, 0, 9},
};

TEST(MatchCamera, ViewSizeFollowsTheFightersDistanceByMode) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.distance));
        // The fighters stand level on either side of x = 3, so their distance is exactly the
        // row's: 16.9 puts them at -5.45 and 11.45.
        CamRig rig(c.onePlayer, c.survival, c.twoPlayerSurvival, {3 - c.distance / 2, 1},
                   {3 + c.distance / 2, 1});
        rig.frames(1);
        EXPECT_NEAR(rig.cam->viewSize, c.size, 1e-4f);
        EXPECT_NEAR(rig.follow->tailleCamera, c.size, 1e-4f);
        // The computed size overwrites tailleCamera, while SmouthCamera still reads the 9 the rig
        // began with.
        EXPECT_FLOAT_EQ(rig.follow->SmouthCamera, 9);
    }
}

struct SlideCase {
    const char* mode;
    bool onePlayer, survival, twoPlayerSurvival;
    // A distance, not a time: it shifts the target to the right, so 2 turns an x gap of 6 into 8
    // and the first step from 0.3 into 0.4.
    float delay;
    Vec2 moved;  // in the first frame, the camera starting at the origin
};

// Blue at (6, 0) and red at (6, 6); one frame is 1/60 s.
const SlideCase kSlides[] = {
    {"two-player duel", false, false, false, 0, {6 * 3 / 60.0f, 3 * 3 / 60.0f}},
    {"two-player duel with a delay", false, false, false, 2, {8 * 3 / 60.0f, 3 * 3 / 60.0f}},
    {"one-player duel", true, false, false, 0, {6 * 3 / 60.0f, 1 * 3 / 60.0f}},
    {"two-player survival", false, true, true, 0, {6 * 10 / 60.0f, 3 * 3 / 60.0f}},
    {"one-player survival", false, true, false, 0, {6 * 3 / 60.0f, 0}},
};

// Each step is gap * speed / 60. Two players are framed at their midpoint (6, 3), one-player
// survival follows blue alone, and a one-player duel aims at height 1. The speed is 3, except 10
// along x in two-player survival.
TEST(MatchCamera, SlidesTowardsItsTargetAtASpeedProportionalToTheGap) {
    for (const SlideCase& c : kSlides) {
        SCOPED_TRACE(c.mode);
        CamRig rig(c.onePlayer, c.survival, c.twoPlayerSurvival, {6, 0}, {6, 6});
        rig.follow->delay = c.delay;
        rig.frames(1);
        EXPECT_NEAR(rig.eye->position().x, c.moved.x, 1e-5f);
        EXPECT_NEAR(rig.eye->position().y, c.moved.y, 1e-5f);
        EXPECT_FLOAT_EQ(rig.eye->position().z, 0);
    }
    // A camera on its target stays put; with a delay it settles that far to the right.
    CamRig still(false, false, false, {-4, 2}, {4, 6}, {0, 4});
    still.frames(30);
    EXPECT_EQ(still.eye->position().xy(), Vec2(0, 4));
    CamRig late(false, false, false, {-4, 2}, {4, 6}, {0, 4});
    late.follow->delay = 1.5f;
    // Each frame closes a twentieth of the gap (3 / 60), so the camera only approaches its target;
    // ten seconds bring it well inside the tolerance.
    late.frames(600);
    EXPECT_NEAR(late.eye->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(late.eye->position().y, 4, 1e-4f);
}

TEST(MatchCamera, FollowerSlidesInPhysicsTicks) {
    Sandbox sb;
    sf::GameObject* target = sb.object("Target", {10, 5});
    sf::GameObject* o = sb.object("Follower");
    auto* f = sb.world().addBehaviour<camerafollow>(o);
    f->Joueur = target;
    f->delay = 1;
    // One tick is 0.02 s, and the delay widens the x gap from 10 to 11, giving steps of 0.66 and
    // 0.3.
    sb.ticks(1);
    EXPECT_NEAR(o->position().x, 11 * 3 * 0.02f, 1e-5f);
    EXPECT_NEAR(o->position().y, 5 * 3 * 0.02f, 1e-5f);
    sb.world().clock().timeScale = 0;  // no ticks, no sliding
    sb.frames(30);
    EXPECT_NEAR(o->position().x, 11 * 3 * 0.02f, 1e-5f);
}

TEST(MatchCamera, PoseResetPutsTheObjectBackWhereItWasEnabled) {
    Sandbox sb;
    sf::GameObject* o = sb.object("Part");
    o->setPosition({2, 3, 5});
    o->setRotation(20);
    sb.world().addBehaviour<DistanceCorrection>(o);
    sb.frames(1);
    o->setPositionAndRotation({9, 9, 1}, 50);
    // Deactivating restores the pose at once, without a frame. The z of 5 is not kept: it comes
    // back as 0.
    o->setActive(false);
    EXPECT_EQ(o->position(), Vec3(2, 3, 0));
    EXPECT_FLOAT_EQ(o->rotation(), 20);
    o->setPositionAndRotation({-1, 4, 0}, 70);
    o->setActive(true);  // a new pose to come back to
    // No frame has run since the enabling, so the pose must be recorded inside setActive, and
    // again at each enabling tested here.
    o->setPositionAndRotation({0, 0, 0}, 0);
    o->setActive(false);
    EXPECT_EQ(o->position(), Vec3(-1, 4, 0));
    EXPECT_FLOAT_EQ(o->rotation(), 70);
}

}  // namespace
}  // namespace game::test
