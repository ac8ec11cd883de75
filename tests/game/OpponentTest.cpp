#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "fighter/FighterMarkers.hpp"
#include "fighter/Jambe.hpp"
#include "fighter/PlayerDirection.hpp"
#include "opponent/AiDirection.hpp"
#include "opponent/AiManaj.hpp"
#include "opponent/EloigneAI.hpp"
#include "state/Catalogue.hpp"

namespace game::test {
namespace {

using sf::Vec2;
using Decision = AiDirection::Decision;

TEST(OpponentWeights, FollowLevelShieldOptionDistanceAndSurvival) {
    struct Case {
        int level;
        bool shield, near, survival;
        int chase, wander, down, up;
    } cases[] = {
        {9, true, false, false, 75, 5, 9, 11},    {1, false, true, false, 26, 27, 19, 18},
        {9, true, true, false, 75, 5, 18, 2},     {1, true, false, false, 35, 45, 1, 19},
        {5, false, false, false, 50, 15, 10, 15}, {9, false, true, false, 74, 3, 11, 2},
        {5, true, true, true, 55, 25, 0, 0},      {5, false, false, true, 50, 15, 0, 0},
    };
    for (const Case& c : cases) {
        AiDirection::Weights w = AiDirection::WeightsFor(c.level, c.shield, c.near, c.survival);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " shield " << c.shield << " near "
                                        << c.near << " survival " << c.survival);
        EXPECT_EQ(w.chase, c.chase);
        EXPECT_EQ(w.wander, c.wander);
        EXPECT_EQ(w.shield, c.down);
        EXPECT_EQ(w.jump, c.up);
    }
}

TEST(OpponentWeights, DrawsSplitAtTheWeightBoundaries) {
    AiDirection::Weights w{75, 5, 9, 11};  // level 9, shield on, far
    struct Case {
        int h;
        Decision d;
    } cases[] = {
        {0, Decision::Chase},    {75, Decision::Chase},     {76, Decision::Wander},
        {80, Decision::Wander},  {81, Decision::StickDown}, {89, Decision::StickDown},
        {90, Decision::StickUp}, {99, Decision::StickUp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AiDirection::Decide(c.h, w), c.d) << "h = " << c.h;
    // Survival weights leave nothing past the wander range.
    AiDirection::Weights s = AiDirection::WeightsFor(5, true, true, true);
    for (int h = 0; h < s.sum(); ++h) {
        Decision d = AiDirection::Decide(h, s);
        EXPECT_TRUE(d == Decision::Chase || d == Decision::Wander) << "h = " << h;
    }
}

TEST(OpponentWeights, WeaponKinds) {
    struct Case {
        int weapon;
        bool close, range, escape;
    } cases[] = {
        {0, false, false, false}, {1, true, false, true},   {2, true, false, false},
        {3, false, true, true},   {4, false, true, false},  {22, true, false, false},
        {29, false, true, true},  {32, false, true, false},
    };
    Game g;
    const Catalogue& cat = Catalogue::Of(g.world());
    for (const Case& c : cases) {
        AiDirection::WeaponKind k = AiDirection::KindOf(cat, c.weapon);
        EXPECT_EQ(k.close, c.close) << c.weapon;
        EXPECT_EQ(k.range, c.range) << c.weapon;
        EXPECT_EQ(k.escape, c.escape) << c.weapon;
    }
}

// A computer-controlled controller with its brain and something to chase, on no bodies:
// the controller passes the brain's direction through (normalised), so it can be watched.
struct Brain : Sandbox {
    PlayerDirection* pd = nullptr;
    AiDirection* brain = nullptr;
    AiManaj* relay = nullptr;
    sf::GameObject* target = nullptr;

    explicit Brain(bool survival, uint64_t seed = 3) : Sandbox(seed) {
        GameManager* gm = state();
        gm->OnePlayer = !survival;
        gm->Survival = survival;
        gm->AiLevel = 5;
        gm->EnergyShield = true;
        sf::GameObject* root = object("Perso 2", {30, 0});
        if (!survival) world().addBehaviour<Human>(root);  // survival opponents are not Humans
        sf::GameObject* c = object("bout2", {30, 0}, root);
        pd = world().addBehaviour<PlayerDirection>(c);
        pd->PlayerOneOrTwo = true;
        pd->AiMaster = survival;  // survival opponents are always computer-played
        brain = world().addBehaviour<AiDirection>(c);
        brain->setEnabled(false);  // the controller switches it on
        pd->CPUcontrol = brain;
        relay = world().addBehaviour<AiManaj>(root);
        relay->playerJaune = brain;
        target = object("Corps", {0, 0});
        world().addBehaviour<Human>(target);
        brain->PlayerOne = target;
    }
    // Runs until `seconds` of game time have passed since the start.
    void until(float seconds) {
        while (world().clock().gameSeconds() < seconds - 1e-4f)
            frames(1);
    }
};

TEST(OpponentBrain, SurvivalNeverHoldsUpOrDownAndNeverLetsGo) {
    Brain b(true);
    b.state()->weaponR = 4;  // a ranged weapon, which the survival brain ignores
    b.until(0.1f);
    ASSERT_TRUE(b.brain->enabled());
    EXPECT_TRUE(b.brain->AI_SurvivalMode);
    EXPECT_EQ(b.brain->Level, 5);
    int chases = 0;
    for (int t = 0; t < 20000; ++t) {
        b.ticks(1);
        Vec2 d = b.pd->direction;
        ASSERT_FALSE(d.isZero()) << "let go at tick " << t;
        ASSERT_FALSE(d == Vec2(0, 1) || d == Vec2(0, -1)) << "held up or down at tick " << t;
        if (b.brain->IsFollowing) ++chases;
    }
    EXPECT_FALSE(b.brain->Range || b.brain->Close || b.brain->Escape);
    EXPECT_EQ(b.brain->R_Shield + b.brain->R_Jump, 0);
    EXPECT_GT(chases, 0);
}

TEST(OpponentBrain, RangedLevelFiveLetsGoAfterAboutHalfItsChases) {
    Brain b(false);
    b.state()->weaponR = 4;  // the Gun
    b.until(0.1f);
    ASSERT_TRUE(b.brain->Range);
    ASSERT_FALSE(b.brain->AI_SurvivalMode);
    int chases = 0, releases = 0;
    Vec2 aim = b.brain->DirPlayer;
    bool zero = b.pd->direction.isZero();
    // About 1000 decisions.
    for (int t = 0; t < 40000; ++t) {
        b.ticks(1);
        if (b.brain->DirPlayer != aim) {  // every chase aims anew (its offset is random)
            aim = b.brain->DirPlayer;
            ++chases;
        }
        bool z = b.pd->direction.isZero();
        if (z && !zero) ++releases;
        zero = z;
    }
    ASSERT_GT(chases, 400);
    double share = static_cast<double>(releases) / chases;
    EXPECT_NEAR(share, 0.5, 0.06) << releases << " releases after " << chases << " chases";
}

// The grapple is back in the hand at once after a point-blank throw: within its repeat reach
// the brain lets go several times per chase; out of it, once per chase as any ranged weapon.
TEST(OpponentBrain, GrappleLetsGoAgainOnlyWithinItsRepeatReach) {
    struct Case {
        float targetX;  // the brain stands at x = 30
        double minShare, maxShare;
    } cases[] = {{27, 2.0, 4.5}, {0, 0.8, 1.0}};
    for (const Case& c : cases) {
        Brain b(false);
        b.state()->weaponR = 3;
        b.state()->AiLevel = 9;
        b.target->setPosition({c.targetX, 0, 0});
        b.until(0.1f);
        ASSERT_TRUE(b.brain->Range);
        int chases = 0, releases = 0;
        Vec2 aim = b.brain->DirPlayer;
        bool zero = b.pd->direction.isZero();
        for (int t = 0; t < 20000; ++t) {
            b.ticks(1);
            if (b.brain->DirPlayer != aim) {
                aim = b.brain->DirPlayer;
                ++chases;
            }
            bool z = b.pd->direction.isZero();
            if (z && !zero) ++releases;
            zero = z;
        }
        ASSERT_GT(chases, 200);
        double share = static_cast<double>(releases) / chases;
        EXPECT_GE(share, c.minShare) << "target at " << c.targetX << ": " << releases
                                     << " releases after " << chases << " chases";
        EXPECT_LE(share, c.maxShare) << "target at " << c.targetX;
    }
}

TEST(OpponentBrain, ChaseAimsAtTheTargetWithALevelSizedOffset) {
    Brain b(false);
    b.until(0.1f);
    // At 30 units the offset (at most 30 / (24 L + 50) per axis) tilts the aim a little.
    for (int i = 0; i < 200; ++i) {
        b.brain->lul();
        if (!b.brain->IsFollowing) continue;
        Vec2 d = b.brain->DirPlayer;
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        EXPECT_LT(d.x, -0.999f);
        EXPECT_LE(std::abs(d.y), 30.0f / 170 / 29.8f);
    }
}

TEST(OpponentAvoidance, IgnoredInTheFirstHalfSecondThenHeldForOnePointTwo) {
    Brain b(false);
    b.state()->weaponR = 4;  // a weapon whose power attack does not serve to escape
    b.until(0.4f);
    Vec2 before = b.pd->direction;
    b.relay->OnAvoidDanger({1, 0});
    EXPECT_FALSE(b.brain->IsAvoiding);
    EXPECT_EQ(b.pd->direction, before);
    b.until(0.52f);
    b.relay->OnAvoidDanger({1, 0});
    EXPECT_TRUE(b.brain->IsAvoiding);
    EXPECT_EQ(b.pd->direction, Vec2(1, 0));
    // No decision overrides the escape while it runs; it ends 1.2 s after it began.
    b.until(1.70f);
    EXPECT_TRUE(b.brain->IsAvoiding);
    EXPECT_EQ(b.pd->direction, Vec2(1, 0));
    b.until(1.74f);
    EXPECT_FALSE(b.brain->IsAvoiding);
}

// A sensor box over the floor and a falling body part of a fighter whose root relays to a
// brain. The fighter is the red one, or the blue one played by a human or by the computer.
enum class Side { Red, BlueHuman, BlueComputer };
struct Sensor : Brain {
    sf::GameObject* box = nullptr;
    EloigneAI* sensor = nullptr;
    sf::RigidBody* part = nullptr;
    explicit Sensor(int partLayer, Side side = Side::Red) : Brain(false) {
        pd->PlayerOneOrTwo = side == Side::Red;
        pd->AiMaster = side == Side::BlueComputer;
        state()->weaponR = state()->weaponB = 4;
        world().physics().setGravity({0, -9.81f});
        box = object("Capteur", {30, 0});
        box->setLayer(10);
        auto* col = world().addComponent<sf::BoxCollider>(box);
        col->size = {4, 4};
        col->setTrigger(true);
        sensor = world().addBehaviour<EloigneAI>(box);
        sensor->dirRepousse = {0.6f, 0.8f};
        sf::GameObject* p = object("Jambe", {30, 6}, world().find("Perso 2"));
        p->setLayer(partLayer);
        part = world().addComponent<sf::RigidBody>(p);
        world().addComponent<sf::CircleCollider>(p);
        until(0.6f);  // past the relay's first half second, the part still above the box
    }
};

TEST(OpponentAvoidance, SensorWarnsTheRedFighterOnceAndReArms) {
    Sensor s(11);
    auto* col = s.box->get<sf::BoxCollider>();
    int warned = 0;
    bool wasAvoiding = false;
    for (int t = 0; t < 150 && !warned; ++t) {
        s.ticks(1);
        if (s.brain->IsAvoiding && !wasAvoiding) ++warned;
        wasAvoiding = s.brain->IsAvoiding;
    }
    ASSERT_EQ(warned, 1);
    EXPECT_EQ(s.pd->direction, Vec2(0.6f, 0.8f));
    EXPECT_FALSE(col->enabled());
    // Re-armed 1.2 s (60 ticks) later: the box is back and the sensor's tick rests again.
    s.ticks(55);
    EXPECT_FALSE(col->enabled());
    s.ticks(10);
    EXPECT_TRUE(col->enabled());
    EXPECT_FALSE(s.sensor->enabled());
}

TEST(OpponentAvoidance, SensorWarnsTheBlueFighterOnlyWhenTheComputerPlaysIt) {
    // The blue fighter is a human in a one-player match, the computer when it plays both
    // sides; body parts on no fighter's body layer never count.
    struct Case {
        int layer;
        Side side;
        bool warned;
    } cases[] = {
        {8, Side::BlueHuman, false},
        {8, Side::BlueComputer, true},
        {9, Side::BlueComputer, false},
    };
    for (const Case& c : cases) {
        Sensor s(c.layer, c.side);
        bool warned = false;
        for (int t = 0; t < 150 && !warned; ++t) {
            s.ticks(1);
            warned = s.brain->IsAvoiding;
        }
        EXPECT_EQ(warned, c.warned) << c.layer << " " << static_cast<int>(c.side);
        auto* col = s.box->get<sf::BoxCollider>();
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->enabled(), !c.warned) << c.layer << " " << static_cast<int>(c.side);
        if (c.warned) {
            EXPECT_EQ(s.pd->direction, Vec2(0.6f, 0.8f));
        }
    }
}

TEST(OpponentAvoidance, SensorSwitchesOffOutsideOnePlayerMatches) {
    Sandbox two;
    two.state()->OnePlayer = false;
    sf::GameObject* box = two.object("Capteur");
    two.world().addBehaviour<EloigneAI>(box);
    two.ticks(1);
    EXPECT_FALSE(box->activeSelf());
}

}  // namespace
}  // namespace game::test
