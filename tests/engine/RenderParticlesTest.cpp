/*
 * Steps particle emitters by fixed times and checks what they emit, how particles move and when
 * they end. Most tests call simulate on one emitter; one goes through ParticleSystem::Advance,
 * which steps the emitters of a whole world. An emitter starts playing when added, but its burst
 * waits for the first step, so a test can still set fields before that. A step of 0 emits the
 * burst without moving it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace sf::test {
namespace {

struct RenderParticlesTest : ::testing::Test {
    TestWorld w;
    GameObject* o = nullptr;
    ParticleEmitter* e = nullptr;
    void SetUp() override {
        o = w->createObject("sparks");
        o->setPosition({2, 1, 0});
        e = w->addComponent<ParticleEmitter>(o);  // plays at once (playOnEnable)
        e->burst = 30;
        e->startLifetime = 0.5f;
    }
};

TEST_F(RenderParticlesTest, BurstUsesValuesSetAfterAddingAndLeavesTheRunsRandomAlone) {
    // Starts from the same seed as the test world's generator, to compare against at the end.
    Random reference(1);
    e->startSpeedMin = 2;
    e->startSpeedMax = 3;
    e->spread = 30;
    o->setRotation(90);  // up is now -x
    e->simulate(0);
    ASSERT_EQ(e->particles().size(), 30u);
    for (const auto& p : e->particles()) {
        EXPECT_EQ(p.pos, Vec2(2, 1));
        float speed = p.vel.magnitude();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        // spread is the full angle, so 30 allows 15 degrees to either side of -x, which is 180
        // degrees. WrapDeg is needed because AngleDeg can jump there: -170 - 180 = -350 wraps to
        // 10.
        EXPECT_LE(std::fabs(WrapDeg(AngleDeg(p.vel) - 180)), 15.0f + 1e-3f);
    }
    // Had the emitter drawn from the world's generator, the next number would differ. Effects must
    // not disturb the random sequence of a run.
    EXPECT_EQ(w->random().nextU32(), reference.nextU32());
}

TEST_F(RenderParticlesTest, LimitsScaleARangePastThemDownAndLeaveSmallerOnesAlone) {
    e->spread = 0;
    e->sizeLimit = 0.5f, e->speedLimit = 4, e->lifetimeLimit = 0.2f;
    struct Case {
        float sizeMin, sizeMax, speedMin, speedMax, lifetime;
        // Expected results. In the second case sizes 1 to 2 under a limit of 0.5 scale by 0.25,
        // and speeds 5 to 10 under a limit of 4 scale by 0.4.
        float sizeLo, sizeHi, speedLo, speedHi, life;
    };
    const Case cases[] = {
        // Within the limits: as set.
        {0.1f, 0.2f, 1, 2, 0.1f, 0.1f, 0.2f, 1, 2, 0.1f},
        // Past them: the range keeps its spread and ends at the limit.
        {1, 2, 5, 10, 2, 0.25f, 0.5f, 2, 4, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeMax);
        // Removes the previous case's particles, so that the count below is of one burst; play
        // then starts a new one with the new values.
        e->clear();
        e->startSizeMin = c.sizeMin, e->startSizeMax = c.sizeMax;
        e->startSpeedMin = c.speedMin, e->startSpeedMax = c.speedMax;
        e->startLifetime = c.lifetime;
        e->play();
        e->simulate(0);
        ASSERT_EQ(e->particles().size(), 30u);
        for (const auto& p : e->particles()) {
            EXPECT_GE(p.size, c.sizeLo - 1e-5f);
            EXPECT_LE(p.size, c.sizeHi + 1e-5f);
            EXPECT_GE(p.vel.magnitude(), c.speedLo - 1e-4f);
            EXPECT_LE(p.vel.magnitude(), c.speedHi + 1e-4f);
            EXPECT_FLOAT_EQ(p.life, c.life);
        }
    }
}

// A second world with the same object name, position and settings must give exactly equal
// velocities, with no tolerance.
TEST_F(RenderParticlesTest, SameEmitterInTheSameRunLooksTheSame) {
    e->simulate(0);
    TestWorld again;
    GameObject* o2 = again->createObject("sparks");
    o2->setPosition({2, 1, 0});
    auto* e2 = again->addComponent<ParticleEmitter>(o2);
    e2->burst = 30;
    e2->startLifetime = 0.5f;
    e2->simulate(0);
    // Fatal, because the loop indexes both lists by the size of one.
    ASSERT_EQ(e2->particles().size(), e->particles().size());
    for (size_t i = 0; i < e->particles().size(); ++i)
        EXPECT_EQ(e->particles()[i].vel, e2->particles()[i].vel);
}

TEST_F(RenderParticlesTest, ParticlesMoveFallAndDieAfterTheirLifetime) {
    e->spread = 0;
    e->startSpeedMin = e->startSpeedMax = 4;
    e->gravity = 10;
    e->simulate(0);
    e->simulate(0.1f);
    const auto& p = e->particles().front();
    // Gravity acts first: 4 - 10 * 0.1 = 3. The position then uses the new speed, 1 + 3 * 0.1 =
    // 1.3; the old speed would give 1.4.
    EXPECT_NEAR(p.vel.y, 3, 1e-4f);
    EXPECT_NEAR(p.pos.y, 1.3f, 1e-4f);
    EXPECT_NEAR(p.age, 0.1f, 1e-6f);
    EXPECT_TRUE(e->isPlaying());
    // Brings the age to 0.55, past the lifetime of 0.5. With its last particle gone the emitter
    // stops playing; p must not be used from here on.
    e->simulate(0.45f);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(RenderParticlesTest, RateEmitsWhilePlayingAndLoopsRepeat) {
    e->burst = 5;
    e->rate = 100;
    e->duration = 0.2f;
    // Long enough that no particle dies, so the counts below are everything emitted.
    e->startLifetime = 10;
    for (int i = 0; i < 30; ++i)
        e->simulate(0.01f);
    // The steps cover 0.3 seconds but the rate stops at 0.2: 100 * 0.2 = 20, plus the burst. One
    // either way is allowed for rounding in the summed steps.
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 5 + 20, 1);
    EXPECT_FALSE(e->isEmitting());

    e->clear();
    e->loop = true;
    e->play();
    for (int i = 0; i < 50; ++i)
        e->simulate(0.01f);  // 2.5 cycles: three bursts and 50 from the rate
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 3 * 5 + 50, 1);
    EXPECT_TRUE(e->isEmitting());
}

TEST_F(RenderParticlesTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    e->simulate(0);
    ASSERT_FALSE(e->particles().empty());
    o->setActive(false);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->isPlaying());
    o->setActive(true);
    e->simulate(0);
    EXPECT_EQ(e->particles().size(), 30u);

    // Without it, showing the object again must leave the emitter idle.
    e->playOnEnable = false;
    o->setActive(false);
    o->setActive(true);
    e->simulate(0);
    EXPECT_TRUE(e->particles().empty());
}

// The frames move particles (a paused frame, dt 0, freezes them); an emitter whose object is
// hidden is left alone and comes back to the list when shown again.
TEST_F(RenderParticlesTest, TheWorldsFramesAdvanceEveryShownEmitter) {
    e->startSpeedMin = e->startSpeedMax = 5;
    GameObject* other = w->createObject("smoke");
    auto* e2 = w->addComponent<ParticleEmitter>(other);
    // Outlives the whole test, so its count changes only through hiding and showing.
    e2->startLifetime = 10;
    ParticleSystem::Advance(*w, 0);
    ASSERT_EQ(e->particles().size(), 30u);
    ASSERT_EQ(e2->particles().size(), 20u);
    for (int i = 0; i < 6; ++i)
        ParticleSystem::Advance(*w, 1.0f / 60);
    // Six frames of 1/60 are 0.1 seconds, and 5 * 0.1 = 0.5 units from the start.
    EXPECT_NEAR((e->particles().front().pos - Vec2(2, 1)).magnitude(), 0.5f, 1e-3f);
    const Vec2 at = e->particles().front().pos;
    ParticleSystem::Advance(*w, 0);
    EXPECT_EQ(e->particles().front().pos, at);

    other->setActive(false);
    ParticleSystem::Advance(*w, 0.1f);
    // 0.1 from the six frames and 0.1 from this one; the shown emitter goes on while the other is
    // hidden.
    EXPECT_NEAR(e->particles().front().age, 0.2f, 1e-4f);
    other->setActive(true);  // plays again, as shown
    ParticleSystem::Advance(*w, 0);
    // 20 and not 40: hiding cleared the old particles before the new burst.
    EXPECT_EQ(e2->particles().size(), 20u);

    // Without pictures nothing moves; the emitters stay listed for when there are.
    const Vec2 still = e->particles().front().pos;
    w->setDrawsFrames(false);
    ParticleSystem::Advance(*w, 0.1f);
    EXPECT_EQ(e->particles().front().pos, still);
    w->setDrawsFrames(true);
    ParticleSystem::Advance(*w, 0.1f);
    // The front particle is now 0.3 seconds old, still within its 0.5, so it is the same one being
    // compared.
    EXPECT_NE(e->particles().front().pos, still);
}

TEST_F(RenderParticlesTest, RunawayRatesAreCapped) {
    e->rate = 1e9f;
    e->duration = 1;
    e->startLifetime = 10;
    std::vector<std::string> log;
    SetLogCapture(&log);
    // Each step asks for 1e9 * 0.1 = 1e8 particles. The count must stop at the cap, and five
    // capped steps must log one message, not five.
    for (int i = 0; i < 5; ++i)
        e->simulate(0.1f);
    SetLogCapture(nullptr);
    EXPECT_EQ(e->particles().size(), ParticleEmitter::kMaxParticles);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace sf::test
