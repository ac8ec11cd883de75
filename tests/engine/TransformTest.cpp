/*
 * Checks that an object's world pose stays in step with the local poses above it in the hierarchy.
 * A three-level chain is built and its world poses are read, then one change is made and the leaf
 * is compared with a copy built from the same local values, so no expected pose is written by
 * hand. A second test lets physics move the parent and follows a child through the fall.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fixture.hpp"

namespace sf {
namespace {

// The pointers must describe the current hierarchy, with top the direct parent of mid, because
// FreshLeafPose rebuilds from them; a change that reparents mid has to replace top as well.
struct Chain {
    GameObject *top, *mid, *leaf;
};

// Combines offsets, turns and an uneven scale of 2 by 1 on mid, so a pose composed in the wrong
// order gives different numbers at the leaf.
Chain MakeChain(World& w) {
    Chain c;
    c.top = w.createObject("top");
    c.mid = w.createObject("mid", c.top);
    c.leaf = w.createObject("leaf", c.mid);
    c.top->setLocalPosition({1, 2, 0});
    c.top->setLocalRotation(30);
    c.mid->setLocalPosition({0.5f, -1, 0});
    c.mid->setLocalScale({2, 1, 1});
    c.leaf->setLocalPosition({1, 1, 0});
    c.leaf->setLocalRotation(-10);
    return c;
}

// The same local poses in a hierarchy built afresh, whose world poses were never worked out.
Pose2 FreshLeafPose(World& w, const Chain& c) {
    GameObject* top = w.createObject("fresh");
    top->setLocalPosition(c.top->localPosition());
    top->setLocalRotation(c.top->localRotation());
    top->setLocalScale(c.top->localScale());
    GameObject* mid = w.createObject("fresh", top);
    mid->setLocalPosition(c.mid->localPosition());
    mid->setLocalRotation(c.mid->localRotation());
    mid->setLocalScale(c.mid->localScale());
    GameObject* leaf = w.createObject("fresh", mid);
    leaf->setLocalPosition(c.leaf->localPosition());
    leaf->setLocalRotation(c.leaf->localRotation());
    leaf->setLocalScale(c.leaf->localScale());
    return leaf->worldPose();
}

// Angles are compared as plain numbers, so 190 and -170 would count as different although they
// point the same way.
void ExpectSamePose(const Pose2& a, const Pose2& b) {
    EXPECT_FLOAT_EQ(a.pos.x, b.pos.x);
    EXPECT_FLOAT_EQ(a.pos.y, b.pos.y);
    EXPECT_FLOAT_EQ(a.rot, b.rot);
    EXPECT_FLOAT_EQ(a.scale.x, b.scale.x);
    EXPECT_FLOAT_EQ(a.scale.y, b.scale.y);
}

// A world pose read before any change of an ancestor or of the object itself is never served
// stale afterwards.
TEST(TransformTest, WorldPoseFollowsEveryChangeAbove) {
    struct Case {
        const char* what;
        std::function<void(World&, Chain&)> change;
    };
    const Case cases[] = {
        {"top moved",
         [](World&, Chain& c) {
             c.top->setLocalPosition({-3, 4, 0});
         }},
        {"top turned", [](World&, Chain& c) { c.top->setLocalRotation(95); }},
        {"mid mirrored",
         [](World&, Chain& c) {
             c.mid->setLocalScale({-1, 1, 1});
         }},
        {"mid placed in the world",
         [](World&, Chain& c) {
             c.mid->setPosition({7, 7, 0});
         }},
        {"mid turned in the world", [](World&, Chain& c) { c.mid->setRotation(200); }},
        {"leaf placed and turned",
         [](World&, Chain& c) {
             c.leaf->setPositionAndRotation({2, -2, 0}, 45);
         }},
        {"top moved by physics",
         [](World&, Chain& c) {
             c.top->setWorldPoseFromPhysics({5, 1}, 12);
         }},
        {"mid under a new parent keeping its world pose",
         [](World& w, Chain& c) {
             GameObject* other = w.createObject("other");
             other->setLocalPosition({10, 0, 0});
             other->setLocalRotation(-60);
             // Keeping the world pose means mid's local values are rewritten, and the fresh copy
             // is built from those rewritten values.
             c.mid->setParent(other, true);
             c.top = other;
         }},
        {"mid under a new parent keeping its local pose",
         [](World& w, Chain& c) {
             GameObject* other = w.createObject("other");
             other->setLocalScale({1, -2, 1});
             c.mid->setParent(other, false);
             c.top = other;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TestWorld w;
        Chain c = MakeChain(*w);
        (void)c.leaf->worldPose();
        (void)c.mid->worldPose();
        // The two reads just above matter: without them no world pose would have been worked out
        // before the change, and a stale one could not show up.
        k.change(*w, c);
        ExpectSamePose(c.leaf->worldPose(), FreshLeafPose(*w, c));
    }
}

TEST(TransformTest, ChildOfSimulatedBodyFollowsItEveryTick) {
    test::TestWorld w;
    GameObject* body = w->createObject("body");
    body->setLocalPosition({0, 10, 0});
    w->addComponent<RigidBody>(body);
    w->addComponent<BoxCollider>(body)->size = {1, 1};
    GameObject* mark = w->createObject("mark", body);
    mark->setLocalPosition({1, 0, 0});
    for (int i = 0; i < 5; ++i) {
        w.runTicks(10);
        // The mark's local position is {1, 0}, so the body's pose applied to that point is where
        // the mark must be, turn included.
        Vec2 expected = body->worldPose().apply({1, 0});
        EXPECT_FLOAT_EQ(mark->position().x, expected.x);
        EXPECT_FLOAT_EQ(mark->position().y, expected.y);
    }
    // Without this a body that stayed at y 10 would pass every comparison above.
    EXPECT_LT(body->position().y, 9);  // it fell
}

}  // namespace
}  // namespace sf
