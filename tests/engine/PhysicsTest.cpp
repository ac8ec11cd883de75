/*
 * Small Box2D scenes are built, run for a fixed number of ticks of 1/50 second, and judged by
 * where bodies end up and which callbacks arrived. Objects are made detached, given their
 * components and settings, and brought to life together by activate(), so values set before that
 * call shape the bodies from the start. Changes made after it test what the engine picks up at run
 * time. The tolerances leave room for the small overlaps and errors a physics solver permits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>
#include "Fixture.hpp"

#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

// Contacts are kept as copies so that a test can look at them after the ticks have run. For
// overlaps the name of the other object is enough.
struct Recorder : Behaviour {
    std::vector<Contact> begins, ends;
    std::vector<std::string> overlapsBegin;
    int stays = 0;
    void ContactBegin(const Contact& c) override { begins.push_back(c); }
    void ContactEnd(const Contact& c) override { ends.push_back(c); }
    void OverlapBegin(const Overlap& o) override { overlapsBegin.push_back(o.other->name); }
    void OverlapStay(const Overlap&) override { ++stays; }
    static void Describe(TypeBuilder<Recorder>&) {}
};

struct PhysicsTest : ::testing::Test {
    TestWorld w;
    void SetUp() override { Types().add<Recorder>("Recorder"); }

    // The position is the centre of the box, so a ground of height 1 at y -0.5 has its top at 0.
    // Without a RigidBody the box is fixed in place and only others can move against it.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, bool dynamic, int layer = 0) {
        GameObject* o = w->createDetached(name, nullptr, const_cast<Scene*>(&w->activeScene()));
        o->setLayer(layer);
        o->setLocalPosition(Vec3(pos));
        if (dynamic) w->addComponent<RigidBody>(o);
        w->addComponent<BoxCollider>(o)->size = size;
        return o;
    }
    // May be called again to bring in objects added later, as the wall test does.
    void activate() { w->activateScene(const_cast<Scene&>(w->activeScene())); }
};

TEST_F(PhysicsTest, ContactCarriesOtherObjectPointAndImpactVelocity) {
    GameObject* ground = box("ground", {0, -0.5f}, {20, 1}, false, 10);
    ground->tag = "sol";
    GameObject* ball = box("ball", {0, 3}, {1, 1}, true, 8);
    auto* rec = w->addBehaviour<Recorder>(ball);
    activate();
    // The lower side starts at 2.5 and needs about 0.71 seconds to fall, some 36 ticks, so 60
    // ticks cover the landing.
    w.runTicks(60);
    ASSERT_EQ(rec->begins.size(), 1u);
    const Contact& c = rec->begins[0];
    EXPECT_EQ(c.other, ground);
    EXPECT_EQ(c.otherTag(), "sol");
    EXPECT_EQ(c.otherLayer(), 10);
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    // Fallen 2.5 units: about 7 units per second at impact, ground minus ball points up.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.6f);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoMeets) {
    // Starts from a matrix in which nothing meets, so the pair 8 and 10 is the only one that
    // collides and layer 11 passes through the ground.
    w.physics.settings().matrix.fill(0);
    w.physics.settings().setCollides(8, 10, true);
    box("ground", {0, -0.5f}, {20, 1}, false, 10);
    GameObject* a = box("a", {-2, 2}, {1, 1}, true, 8);
    GameObject* b = box("b", {2, 2}, {1, 1}, true, 11);
    activate();
    w.runTicks(100);
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f);  // rests on the ground
    EXPECT_LT(b->position().y, -1.0f);          // fell through
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsScale) {
    GameObject* ground = box("ground", {0, -0.5f}, {20, 1}, false, 0);
    GameObject* ball = box("ball", {0, 2}, {1, 1}, true, 0);
    activate();
    w.runTicks(80);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    ball->setLocalScale({3, 3, 1});
    w.runTicks(80);
    // Three times the size puts the centre 1.5 above the ground. The box grows into the ground at
    // first and is pushed out while the ticks run.
    EXPECT_NEAR(ball->position().y, 1.5f, 0.05f);
    ground->setLocalScale({1, 0, 1});  // a zero-sized collider holds nothing up
    w.runTicks(40);
    EXPECT_LT(ball->position().y, 0.0f);
}

// Box2D polygons are convex. Kept as one shape, the outline would have its notch filled and (1.5,
// 2) would count as inside.
TEST_F(PhysicsTest, ConcavePolygonIsSplitIntoPiecesThatKeepItsNotch) {
    // A "U" given clockwise, with a repeated point: two arms and a floor, open at the top.
    GameObject* u = w->createDetached("u", nullptr, const_cast<Scene*>(&w->activeScene()));
    w->addComponent<PolygonCollider>(u)->points = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {1, 1},
                                                   {2, 1}, {2, 3}, {3, 3}, {3, 0}};
    activate();
    auto* c = u->get<PolygonCollider>();
    EXPECT_TRUE(c->overlapsPoint({0.5f, 2.5f}));   // left arm
    EXPECT_TRUE(c->overlapsPoint({2.5f, 2.5f}));   // right arm
    EXPECT_TRUE(c->overlapsPoint({1.5f, 0.5f}));   // floor
    EXPECT_FALSE(c->overlapsPoint({1.5f, 2.0f}));  // the notch stays open
    Vec2 lo, hi;
    ASSERT_TRUE(c->bounds(lo, hi));
    // The tolerance covers the thin skin that Box2D keeps around polygons.
    EXPECT_NEAR(lo.x, 0, 0.02f);
    EXPECT_NEAR(hi.y, 3, 0.02f);
}

// What a script pushes beyond the world's bounds is held at the edge, never handed to Box2D.
TEST_F(PhysicsTest, BodiesAndShapesBeyondTheWorldAreHeldBack) {
    std::vector<std::string> lines;
    SetLogCapture(&lines);
    GameObject* far = box("far", {0, 2}, {1, 1}, true);
    GameObject* big = box("big", {0, -5}, {1, 1}, false);
    activate();
    // The value is finite, so a check for NaN or infinity alone would let it through; it is the
    // distance that has to be limited.
    far->setPosition({1e30f, 5, 0});
    big->setLocalScale({1e6f, 1e6f, 1});  // a shape a million units across
    w.runTicks(10);
    SetLogCapture(nullptr);
    Vec2 p = far->get<RigidBody>()->position();
    EXPECT_FLOAT_EQ(p.x, kMaxWorldExtent);
    EXPECT_TRUE(std::isfinite(p.y));
    Vec2 lo, hi;
    EXPECT_FALSE(big->get<BoxCollider>()->bounds(lo, hi));  // left out
    bool toldFar = false, toldBig = false;
    for (const std::string& l : lines) {
        // Each flag stays set once its message is found, so the order of the lines and any others
        // among them do not matter.
        toldFar = toldFar || l.find("'far' is placed beyond") != std::string::npos;
        toldBig = toldBig || l.find("collider on 'big' reaches beyond") != std::string::npos;
    }
    EXPECT_TRUE(toldFar && toldBig);
}

TEST_F(PhysicsTest, TriggerOverlapBeginsOnceAndStays) {
    GameObject* zone = box("zone", {0, 0}, {4, 4}, false, 0);
    zone->get<BoxCollider>()->trigger = true;
    GameObject* ball = box("ball", {0, 0}, {1, 1}, true, 0);
    // Without gravity the ball stays inside the zone, so the overlap neither ends nor begins
    // again.
    ball->get<RigidBody>()->authoredGravityScale = 0;
    auto* rec = w->addBehaviour<Recorder>(zone);
    activate();
    w.runTicks(10);
    EXPECT_EQ(rec->overlapsBegin, std::vector<std::string>{"ball"});
    // Of the ten ticks one may go to the beginning, which leaves at least nine stays.
    EXPECT_GE(rec->stays, 9);
    // Where two colliders overlap, the earlier one wins, so picking is repeatable.
    EXPECT_EQ(w.physics.overlapPoint({0.1f, 0.1f}), zone->get<Collider>());
    EXPECT_EQ(w.physics.overlapPoint({0.1f, 0.1f}, 1u << 0 /*layer 0 only*/),
              zone->get<Collider>());
    // Inside the zone, which reaches 2 from its centre, but outside the ball, which reaches 0.5.
    EXPECT_EQ(w.physics.overlapPoint({1.8f, 1.8f}), zone->get<Collider>());
    EXPECT_EQ(w.physics.overlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsTest, HingeLimitsAndAnchorsChangeAtRunTime) {
    GameObject* base = box("base", {0, 0}, {1, 1}, false, 0);
    GameObject* arm = box("arm", {1, 0}, {2, 0.2f}, true, 0);
    // The arm covers x 0 to 2 and overlaps the base, so collisions are turned off to leave the
    // hinge as the only thing holding it.
    w.physics.settings().matrix.fill(0);
    auto* h = w->addComponent<HingeJoint>(arm);
    h->connectedBody = nullptr;
    // The arm's left end: with the arm centred at (1, 0) this is the world origin, which becomes
    // the pivot. With no connected body the hinge holds to the world.
    h->anchor = {-1, 0};
    h->useLimits = true;
    h->lowerAngle = -30;
    h->upperAngle = 30;
    (void)base;
    activate();
    w.runTicks(100);
    // Gravity turns the arm clockwise, which counts as negative, so it is the lower limit that
    // stops it.
    EXPECT_NEAR(h->jointAngle(), -30, 1.5f);  // hangs on its lower limit
    h->setLimits(-90, 90);
    w.runTicks(150);
    // At -90 degrees the arm hangs straight down, so it would come to rest here even without the
    // limit.
    EXPECT_NEAR(h->jointAngle(), -90, 2.0f);
    // Moving the anchor to the far end pins that end to the pivot instead.
    h->setAnchor({1, 0});
    w.runTicks(150);
    // The pivot has stayed at the origin, so the far end, taken from the arm's own space to the
    // world, must now be there.
    Vec2 end = arm->transformPoint({1, 0});
    EXPECT_NEAR(end.x, 0.0f, 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, MovePositionDisplacesWithoutKeepingTheSpeed) {
    GameObject* ball = box("ball", {0, 0}, {1, 1}, true, 0);
    ball->get<RigidBody>()->authoredGravityScale = 0;
    activate();
    RigidBody* rb = ball->get<RigidBody>();
    for (int i = 0; i < 10; ++i) {
        // The target is relative to where the body is now, so ten steps of 0.1 add up to 1 only if
        // each tick completes its move.
        rb->movePosition(rb->position() + Vec2{0.1f, 0});
        w.runTicks(1);
    }
    EXPECT_NEAR(ball->position().x, 1.0f, 1e-3f);
    // A move made by leaving a velocity on the body would show here and carry the ball on after
    // the last step.
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
    // Against a wall the move is blocked and the body does not bounce back.
    box("wall", {2.5f, 0}, {1, 4}, false, 0);
    activate();
    // Unblocked, these steps would add 6 units. The wall's near face is at x 2, so a ball of half
    // width 0.5 has to stop at 1.5.
    for (int i = 0; i < 30; ++i) {
        rb->movePosition(rb->position() + Vec2{0.2f, 0});
        w.runTicks(1);
    }
    EXPECT_NEAR(ball->position().x, 1.5f, 0.05f);
    EXPECT_GE(rb->velocity().x, -0.01f);
}

TEST_F(PhysicsTest, FreezeAllHoldsABodyAndReleaseLetsItFall) {
    GameObject* ball = box("ball", {0, 5}, {1, 1}, true, 0);
    activate();
    RigidBody* rb = ball->get<RigidBody>();
    rb->setConstraints(Constraints::FreezeAll);
    // Pushes up and sideways while frozen. If the impulse were stored until the release, the ball
    // would be thrown upward and miss the final height check.
    rb->addImpulse({5, 5});
    w.runTicks(50);
    EXPECT_NEAR(ball->position().y, 5.0f, 1e-4f);
    rb->setConstraints(Constraints::None);
    w.runTicks(50);
    // One second of free fall is about 4.9 units, from 5 down to roughly 0.1.
    EXPECT_LT(ball->position().y, 1.0f);
}

TEST_F(PhysicsTest, RadialFieldPushesOnlyMaskedLayers) {
    // With no gravity, the field is the only thing that can move the boxes.
    w.physics.setGravity({0, 0});
    GameObject* f = box("field", {0, 0}, {6, 6}, false, 0);
    // As a solid box the field would collide with the two bodies inside it; as a trigger it only
    // detects them.
    f->get<BoxCollider>()->trigger = true;
    auto* field = w->addComponent<RadialField>(f);
    field->forceMagnitude = 50;
    field->layerMask = 1u << 8;
    GameObject* a = box("a", {1, 0}, {0.5f, 0.5f}, true, 8);
    GameObject* b = box("b", {-1, 0}, {0.5f, 0.5f}, true, 11);
    activate();
    w.runTicks(20);
    // A positive magnitude pushes away from the centre, so the box that started at x 1 moves
    // right. The one on layer 11 is inside the field too but not in the mask, and has to stay put.
    EXPECT_GT(a->position().x, 1.5f);
    EXPECT_NEAR(b->position().x, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, NonFiniteStateIsRepairedAndLogged) {
    std::vector<std::string> log;
    SetLogCapture(&log);
    GameObject* ball = box("ball", {0, 5}, {1, 1}, true, 0);
    activate();
    w.runTicks(5);
    // Taken just before the damage, as the place the repair should bring the body back to.
    Vec2 before = ball->get<RigidBody>()->position();
    // A faulty force somewhere has poisoned the body.
    ball->get<RigidBody>()->b2()->SetLinearVelocity({NAN, 0});
    w.runTicks(1);
    SetLogCapture(nullptr);
    EXPECT_TRUE(std::isfinite(ball->position().x));
    EXPECT_NEAR(ball->position().y, before.y, 0.05f);
    // One bad body in one tick must count as one repair and write one line that names the object.
    EXPECT_EQ(w.physics.nonFiniteRepairs(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("ball"), std::string::npos);
}

}  // namespace
}  // namespace sf::test
