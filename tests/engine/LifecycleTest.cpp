/*
 * Probe behaviours write a line such as "a.tick" for each hook they receive, and the tests count
 * those lines after running the world for some frames or ticks. The lines go through a global
 * pointer that the fixture aims at its own log, so behaviours created by the world need no link to
 * the test. Frames run at 60 and ticks at 50 per second, so six frames hold five ticks; most
 * expected counts follow from that ratio.
 */
#include <gtest/gtest.h>

#include "Fixture.hpp"

namespace sf::test {
namespace {

// Null outside a running test, and note() then drops the line.
std::vector<std::string>* gLog = nullptr;

struct Probe : Behaviour {
    std::string tagName = "p";
    int calls = 0;
    void note(const std::string& what) {
        if (gLog) gLog->push_back(tagName + "." + what);
    }
    void OnLoad() override { note("load"); }
    void OnStart() override { note("start"); }
    void OnEnable() override { note("enable"); }
    void OnDisable() override { note("disable"); }
    void PhysicsTick() override { note("tick"); }
    void FrameTick() override { note("frame"); }
    void ContactBegin(const Contact&) override { note("contact"); }
    void OverlapBegin(const Overlap&) override { note("overlap"); }
    void Ping() {
        ++calls;
        note("ping");
    }
    static void Describe(TypeBuilder<Probe>& t) {
        t.field("tagName", &Probe::tagName);
        // Invoke and InvokeRepeating are given the method as text, so the name registered here
        // must match the "Ping" the tests pass.
        t.method("Ping", &Probe::Ping);
    }
};

// Moves only what is drawn.
struct Scenery : Probe {
    void LateFrameTick() override { note("late"); }
    static void Describe(TypeBuilder<Scenery>& t) { t.drawingOnly(); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;
    TestWorld w;
    void SetUp() override {
        Types().add<Probe>("Probe");
        Types().add<Scenery>("Scenery");
        gLog = &log;
    }
    // The fixture's world is destroyed after this, so hooks called during its destruction find no
    // log to write to.
    void TearDown() override { gLog = nullptr; }
    // The name is set after the behaviour has been added, so anything noted during the adding
    // would carry the default "p".
    Probe* probe(GameObject* o, const std::string& name) {
        auto* p = w->addBehaviour<Probe>(o);
        p->tagName = name;
        return p;
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(LifecycleTest, DelayedCallRunsOnInactiveObjectAndDiesWithBehaviour) {
    GameObject* o = w->createObject("o");
    Probe* p = probe(o, "a");
    p->Invoke("Ping", 0.1f);
    o->setActive(false);
    // Seven frames are about 0.117 seconds, just past the 0.1 second delay.
    w.runFrames(7);
    EXPECT_EQ(p->calls, 1);

    p->InvokeRepeating("Ping", 0.0f, 0.1f);
    w.runFrames(13);  // 0, 0.1, 0.2
    // One call from the first Invoke plus three repeats; 13 frames reach about 0.217 seconds,
    // short of the repeat at 0.3.
    EXPECT_EQ(p->calls, 4);
    w->destroy(o);
    w.runFrames(30);
    // Half a second would have brought about five more calls. The log is read because the
    // behaviour itself may no longer be touched after the destroy.
    EXPECT_EQ(count("a.ping"), 4);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsTicksAndCallsNotFrames) {
    GameObject* o = w->createObject("o");
    Probe* p = probe(o, "a");
    w.runFrames(1);
    p->Invoke("Ping", 0.05f);
    w->clock().timeScale = 0;
    log.clear();
    w.runFrames(60);
    EXPECT_EQ(count("a.tick"), 0);
    EXPECT_EQ(count("a.frame"), 60);
    EXPECT_EQ(p->calls, 0);
    w->clock().timeScale = 1;
    w.runFrames(60);
    EXPECT_EQ(count("a.tick"), 50);
    // The delay of 0.05 seconds did not run down while time stood still, and it completes once
    // time moves again.
    EXPECT_EQ(p->calls, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsContactsButNoTicks) {
    GameObject* ground = w->createObject("ground");
    w->addComponent<BoxCollider>(ground)->size = {20, 1};
    ground->get<BoxCollider>()->rebuild();
    GameObject* ball = w->createObject("ball");
    ball->setPosition({0, 2, 0});
    w->addComponent<RigidBody>(ball);
    w->addComponent<CircleCollider>(ball);
    ball->get<RigidBody>()->onActiveChanged(true);
    Probe* p = probe(ball, "b");
    w.runFrames(1);
    p->setEnabled(false);
    log.clear();
    // Two seconds, ample for the ball to drop from height 2 onto ground whose top is at 0.5. A
    // single contact also means that it does not bounce or touch down again.
    w.runTicks(100);
    EXPECT_EQ(count("b.tick"), 0);
    EXPECT_EQ(count("b.contact"), 1);
}

// A world that makes no pictures skips the frame hooks of what only moves drawn things, from
// the next frame and until it makes pictures again; physics ticks and other behaviours run on.
TEST_F(LifecycleTest, WorldWithoutPicturesSkipsDrawingOnlyFrameHooks) {
    GameObject* o = w->createObject("o");
    probe(o, "a");
    auto* s = w->addBehaviour<Scenery>(o);
    s->tagName = "s";
    w.runFrames(1);
    w->setDrawsFrames(false);
    log.clear();
    w.runFrames(6);
    EXPECT_EQ(count("a.frame"), 6);
    EXPECT_EQ(count("s.frame"), 0);
    EXPECT_EQ(count("s.late"), 0);
    EXPECT_EQ(count("s.tick"), 5);
    // Added while drawing is off, to check that such a behaviour still gets its frame hooks once
    // drawing is back on.
    w->addBehaviour<Scenery>(w->createObject("later"))->tagName = "later";
    w->setDrawsFrames(true);
    log.clear();
    w.runFrames(6);
    for (const char* hook : {"s.frame", "s.late", "later.frame", "later.late"})
        EXPECT_EQ(count(hook), 6) << hook;
}

TEST_F(LifecycleTest, ClockCountsFiftyTicksAndSixtyFramesPerSecond) {
    w.runFrames(60);
    EXPECT_EQ(w->clock().tickCount, 50);
    EXPECT_EQ(w->clock().frameCount, 60);
}

}  // namespace
}  // namespace sf::test
