// The fighter in the real match scene: it stands, walks, jumps, raises its shield and dives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "GameFixture.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/physics/Physics.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game::test {
namespace {

using sf::Vec2;

struct Pose {
    Vec2 head, torso;
    float torsoAngle;
    float lowestFoot;
};

struct Arena : Game {
    PlayerDirection* blue = nullptr;
    // Flat arena; the red fighter is taken out so that nothing interferes with blue.
    explicit Arena(bool shield = false, bool alone = true, int weapon = 0) {
        boot();
        state()->map = 0;
        state()->EnergyShield = shield;
        if (weapon) state()->weaponB = state()->weaponR = weapon;
        world().loadNow("duel");
        if (alone) find("Perso 2")->setActive(false);
        for (PlayerDirection* p : world().findAll<PlayerDirection>(false))
            if (!p->PlayerOneOrTwo) blue = p;
    }
    Pose pose() {
        Pose p;
        p.head = blue->tete->position();
        p.torso = blue->corpsR->position();
        p.torsoAngle = sf::WrapDeg(blue->corpsR->rotation());
        p.lowestFoot = 1e9f;
        for (auto& f : blue->pieds)
            p.lowestFoot =
                std::min(p.lowestFoot, f->gameObject().get<sf::RigidBody>()->position().y);
        return p;
    }
    static bool Standing(const Pose& p) {
        return std::fabs(p.torsoAngle) < 30 && p.head.y > p.torso.y && p.torso.y > p.lowestFoot;
    }
    void stick(std::optional<Vec2> v) { input().setScriptStick(0, v); }
    int played(const std::string& clip) {
        auto& d = static_cast<sf::NullAudioDevice&>(engine->audio().device());
        return static_cast<int>(
            std::count_if(d.played.begin(), d.played.end(),
                          [&](const sf::NullAudioDevice::Played& p) { return p.clip == clip; }));
    }
};

TEST(FighterInMatch, BothFightersStillStandAfterThreeThousandTicks) {
    Arena a(false, false);
    a.ticks(3000);
    for (PlayerDirection* p : a.world().findAll<PlayerDirection>(false)) {
        a.blue = p;
        Pose s = a.pose();
        EXPECT_TRUE(Arena::Standing(s))
            << (p->PlayerOneOrTwo ? "red" : "blue") << " angle " << s.torsoAngle;
    }
}

// Left idle, a fighter's head falls the way the first ticks tip it and rests against its
// limit (nothing rights a head), and the hops drift with the lean. The red fighter is the blue
// one's mirror image, so its head must lean to the other side and it must drift as far
// outward (away from the opponent). Both sides share one body order in the solver, so each
// pair is a mirror image only to within the chaos of the hops: over these 500 ticks one
// weapon's outward drifts differ by up to 2 units either way (0.9 on average), which averages
// out over the weapons to within 0.3. With both heads leaning to the same side, red drifted
// 3.3 units further out than blue on average (16 of 17 weapons).
TEST(FighterInMatch, IdleSidesLeanAndDriftAsMirrorImages) {
    const int weapons[] = {1, 2, 3, 6, 8, 12, 14, 17, 18, 19, 20, 24, 25, 27, 28, 31, 33};
    const int n = static_cast<int>(std::size(weapons));
    float leanMismatch = 0, driftGap = 0;
    std::string figures;
    for (int weapon : weapons) {
        Arena a(false, false, weapon);
        PlayerDirection* side[2] = {};
        for (PlayerDirection* p : a.world().findAll<PlayerDirection>(false))
            side[p->PlayerOneOrTwo ? 1 : 0] = p;
        ASSERT_TRUE(side[0] && side[1]);
        a.ticks(100);  // count-down over, heads fallen
        float start[2], lean[2] = {0, 0};
        for (int i = 0; i < 2; ++i)
            start[i] = side[i]->corpsR->position().x;
        const int kTicks = 500;
        for (int t = 0; t < kTicks; ++t) {
            a.ticks(1);
            for (int i = 0; i < 2; ++i)
                lean[i] += (side[i]->tete->position().x - side[i]->corpsR->position().x) / kTicks;
        }
        float outBlue = start[0] - side[0]->corpsR->position().x;
        float outRed = side[1]->corpsR->position().x - start[1];
        leanMismatch += std::fabs(lean[0] + lean[1]) / n;
        driftGap += (outRed - outBlue) / n;
        figures += "weapon " + std::to_string(weapon) + ": lean " + std::to_string(lean[0]) + " " +
                   std::to_string(lean[1]) + ", outward " + std::to_string(outBlue) + " " +
                   std::to_string(outRed) + "\n";
    }
    // Mirrored leans cancel (0.04 on average: a head that swaps sides now and then); leans to
    // one side add up to about 0.65.
    EXPECT_LT(leanMismatch, 0.15f) << figures;
    EXPECT_NEAR(driftGap, 0.0f, 1.0f) << figures;
}

TEST(FighterInMatch, WalksRightMoreThanHisHeightAndHalf) {
    Arena a;
    a.ticks(150);
    Pose start = a.pose();
    float height = start.head.y - start.lowestFoot;
    EXPECT_GT(height, 4.0f);  // head centre to lowest foot, legs apart
    a.stick(Vec2{1, 0});
    a.ticks(300);
    Pose end = a.pose();
    EXPECT_GE(end.torso.x - start.torso.x, 1.5f * height);
    a.stick(std::nullopt);
    a.ticks(50);
    EXPECT_TRUE(Arena::Standing(a.pose())) << "angle " << a.pose().torsoAngle;
}

TEST(FighterInMatch, PowerJumpNeedsFortyFiveTicksAndLiftsTheHead) {
    for (int held : {44, 45}) {
        Arena a;
        a.ticks(150);
        float before = a.pose().head.y;
        float height = before - a.pose().lowestFoot;
        a.stick(Vec2{0, 1});
        a.ticks(held);
        a.stick(std::nullopt);
        float top = before;
        for (int t = 0; t < 80; ++t) {
            a.ticks(1);
            top = std::max(top, a.pose().head.y);
        }
        if (held == 44) {
            EXPECT_EQ(a.played("power_jump"), 0);
        } else {
            EXPECT_EQ(a.played("power_jump"), 1);
            EXPECT_GE(top - before, 0.5f * height);
        }
    }
}

TEST(FighterInMatch, HoldingDownRaisesTheShieldOrDives) {
    {
        Arena a(true);
        a.ticks(150);
        a.stick(Vec2{0, -1});
        a.ticks(50);
        EXPECT_TRUE(a.blue->Shield->activeSelf());
        EXPECT_FALSE(a.blue->GoDown);
    }
    {
        Arena a(false);
        a.ticks(150);
        a.stick(Vec2{0, -1});
        a.ticks(5);
        EXPECT_TRUE(a.blue->GoDown);
        EXPECT_TRUE(a.blue->GoDownTime);
        EXPECT_FALSE(a.blue->Shield->activeSelf());
        a.stick(std::nullopt);
        a.ticks(2);
        EXPECT_TRUE(a.blue->GoUp);
    }
}

// A dive whose end throws both legs to one side (the hip limits snap back from -90..90 to
// -50..50 while the torso rights itself) must not leave the fighter crouched for good: the legs'
// turning carries a leg back under the loaded body. These dives did at a slower turning rate.
TEST(FighterInMatch, StandsUpAgainAfterADiveThatThrowsBothLegsToOneSide) {
    struct Dive {
        float x;
        int start, hold;
    } dives[] = {{-5 / 6.0f, 150, 50}, {0, 180, 90}, {1 / 6.0f, 100, 70}, {1, 180, 130}};
    for (const Dive& d : dives) {
        SCOPED_TRACE(testing::Message()
                     << "stick " << d.x << " at " << d.start << " for " << d.hold);
        Arena a;
        a.ticks(d.start);
        a.stick(Vec2{d.x, -1});
        a.ticks(d.hold);
        a.stick(std::nullopt);
        int standing = 0, t = 0;
        for (; t < 300 && standing < 20; ++t) {
            a.ticks(1);
            float h1 = a.blue->jambesJ1->jointAngle(), h2 = a.blue->jambesJ2->jointAngle();
            bool apart = (h1 < -25 && h2 > 25) || (h1 > 25 && h2 < -25);
            standing = apart && Arena::Standing(a.pose()) ? standing + 1 : 0;
        }
        EXPECT_EQ(standing, 20) << "still down " << t << " ticks after the dive";
    }
}

}  // namespace
}  // namespace game::test
