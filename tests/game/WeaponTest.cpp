// The weapon control scheme (stick choice, arming, release, cooldown) and the sword's
// propulsion and gauge.
#include <gtest/gtest.h>

#include <optional>

#include "GameFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/Jambe.hpp"
#include "fighter/Joystick.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"
#include "weapons/Sword.hpp"
#include "weapons/WeaponBase.hpp"

namespace game::test {
namespace {

using sf::Color;
using sf::Vec2;

// The smallest weapon: a 50-tick cooldown and a power action that only counts.
struct ProbeWeapon : WeaponBase {
    int fired = 0;
    // The -1 matches the "never" value in the tables of cases, so one comparison covers both
    // outcomes.
    int64_t firedAt = -1;  // the weapon's own tick count at the last firing
    Vec2 firedAim;
    static void Describe(sf::TypeBuilder<ProbeWeapon>&) {}

  protected:
    int cooldownLength() const override { return 50; }
    void powerAction() override {
        ++fired;
        firedAt = timeFirsAtt;
        firedAim = Power;
    }
};

// Two sticks fed by the script path (as keys or a controller would), the red fighter's
// controller "bout2" standing idle, and one weapon at a time. Weightless.
struct WeaponRig : Sandbox {
    LeftJoystick* left = nullptr;
    RightJoystick* right = nullptr;
    PlayerDirection* bout2 = nullptr;
    sf::Sprite* marker = nullptr;
    WeaponRig() {
        sf::Types().add<ProbeWeapon>("ProbeWeapon");
        // Without gravity, the velocities and positions measured below come from the weapon's own
        // pushes.
        world().physics().setGravity({0, 0});
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
        left = world().addBehaviour<LeftJoystick>(stickImages("Left Joystick"));
        right = world().addBehaviour<RightJoystick>(stickImages("Right Joystick"));
        bout2 = world().addBehaviour<PlayerDirection>(object("bout2"));
        // Switched off so that the tests themselves write its direction and its AI flag.
        bout2->setEnabled(false);
    }
    sf::GameObject* stickImages(const char* name) {
        sf::GameObject* o = object(name);
        world().addComponent<sf::ScreenImage>(o);
        world().addComponent<sf::ScreenImage>(object("Knob", {}, o));
        return o;
    }
    template <class W>
    W* weapon(bool red) {
        sf::GameObject* o = object(red ? "Weapon 2" : "Weapon");
        // The object stays inactive while its parts and references are filled in, so the weapon
        // first becomes active with its side, sticks and marker already set. A new reference that
        // it needs on waking belongs before the setActive(true) below. The rig's marker field
        // follows the weapon made last.
        o->setActive(false);
        world().addComponent<sf::RigidBody>(o);
        marker = world().addComponent<sf::Sprite>(object("Marker", {}, o));
        auto* w = world().addBehaviour<W>(o);
        w->PlayerOneOrTwo = red;
        w->isBlue = !red;
        w->leftJoystick = left;
        w->rightJoystick = right;
        w->marker = marker;
        w->PowerAbility = clip("sword_power");
        o->setActive(true);
        return w;
    }
    // Full deflection in a direction, a finger resting on the centre, or no finger.
    void stick(int side, std::optional<Vec2> v) { input().setScriptStick(side, v); }
    // Runs ticks until the weapon has counted `t` of them.
    void tickTo(const WeaponBase& w, int t) {
        // Time is measured on the weapon's own counter, not the world's. A target already reached
        // returns at once without a tick, and a weapon that does not count, for instance because
        // it is inactive, would keep this loop running forever.
        while (w.timeFirsAtt < t)
            ticks(1);
    }
};

struct EarlyCase {
    int holdUntil;  // stick held from the first tick to this one, released in the next
    int firesAt;    // -1: never
};

TEST(WeaponScheme, NothingCanBeArmedInTheFirstHundredTicks) {
    // Held to tick 100, the stick has never met an open gate, so its release does nothing. One
    // tick more is enough: the weapon arms on 101 and fires on 102. Running on to 160 also catches
    // a shot that comes late.
    for (EarlyCase c : {EarlyCase{20, -1}, EarlyCase{100, -1}, EarlyCase{101, 102}}) {
        SCOPED_TRACE("held to tick " + std::to_string(c.holdUntil));
        WeaponRig rig;
        auto* w = rig.weapon<ProbeWeapon>(false);
        rig.stick(0, Vec2{1, 0});
        rig.tickTo(*w, c.holdUntil);
        rig.stick(0, std::nullopt);
        rig.tickTo(*w, 160);
        EXPECT_EQ(w->fired, c.firesAt < 0 ? 0 : 1);
        EXPECT_EQ(w->firedAt, c.firesAt);
    }
}

TEST(WeaponScheme, FingerBackOnTheCentreWaitsForTheLift) {
    WeaponRig rig;
    auto* w = rig.weapon<ProbeWeapon>(false);
    rig.tickTo(*w, 110);
    rig.stick(0, Vec2{0.6f, 0.8f});
    rig.tickTo(*w, 115);
    rig.stick(0, Vec2{0, 0});  // finger still down, on the centre
    rig.tickTo(*w, 130);
    EXPECT_EQ(w->fired, 0);
    EXPECT_TRUE(w->PowerhitReady);
    rig.stick(0, std::nullopt);
    rig.tickTo(*w, 131);
    EXPECT_EQ(w->fired, 1);
    EXPECT_EQ(w->firedAt, 131);
    EXPECT_NEAR(w->firedAim.x, 0.6f, 1e-5f);  // aimed where the stick last pointed
    EXPECT_NEAR(w->firedAim.y, 0.8f, 1e-5f);
    EXPECT_EQ(rig.played("sword_power"), 1);
    // This goes well past the 50-tick cooldown, to show that one lift gives one shot and leaves
    // nothing armed behind it.
    rig.tickTo(*w, 300);
    EXPECT_EQ(w->fired, 1);
}

TEST(WeaponScheme, CooldownClosesTheArmingGate) {
    WeaponRig rig;
    auto* w = rig.weapon<ProbeWeapon>(false);
    rig.tickTo(*w, 110);
    EXPECT_EQ(rig.marker->color, Color(0, 1, 1, 1));  // ready: the blue side's colour
    rig.stick(0, Vec2{1, 0});
    rig.tickTo(*w, 111);
    rig.stick(0, std::nullopt);
    rig.tickTo(*w, 112);
    ASSERT_EQ(w->fired, 1);
    // Every later time is an offset from this shot. Pushed after tick 110, the weapon armed on 111
    // and fired on 112, so the gate opens again on 162. The marker is white up to 161 and coloured
    // from 162.
    const int f = 112;
    EXPECT_EQ(rig.marker->color, Color::White());
    // Pushed and let go within the cooldown: nothing, now or when the cooldown ends.
    rig.tickTo(*w, f + 5);
    rig.stick(0, Vec2{1, 0});
    rig.tickTo(*w, f + 20);
    rig.stick(0, std::nullopt);
    rig.tickTo(*w, f + 49);
    EXPECT_EQ(rig.marker->color, Color::White());
    rig.tickTo(*w, f + 50);
    EXPECT_EQ(rig.marker->color, Color(0, 1, 1, 1));
    rig.tickTo(*w, f + 100);
    EXPECT_EQ(w->fired, 1);
    // Held across the end of the cooldown, it arms as the gate opens and fires at the lift.
    rig.tickTo(*w, f + 100);
    rig.stick(0, Vec2{-1, 0});
    rig.tickTo(*w, f + 101);
    rig.stick(0, std::nullopt);
    rig.tickTo(*w, f + 102);
    ASSERT_EQ(w->fired, 2);
    // The second shot falls on tick 214, so its cooldown ends on 264. The stick is held from 254
    // to 269, across that moment, and the lift fires on 270.
    const int g = f + 102;
    rig.tickTo(*w, g + 40);
    rig.stick(0, Vec2{0, 1});
    rig.tickTo(*w, g + 55);
    rig.stick(0, std::nullopt);
    rig.tickTo(*w, g + 56);
    EXPECT_EQ(w->fired, 3);
    EXPECT_EQ(w->firedAt, g + 56);
}

TEST(WeaponScheme, ComputerWeaponFiresOnItsFirstZeroDirectionAfterArming) {
    WeaponRig rig;
    rig.bout2->AI = true;
    auto* w = rig.weapon<ProbeWeapon>(true);
    rig.stick(1, Vec2{0, 0});  // a finger on the right stick changes nothing for the computer
    rig.bout2->direction = {1, 0};
    rig.tickTo(*w, 50);
    // The computer has no finger to lift, so a zero direction stands for the release. This one
    // comes at tick 50, while the gate is still shut, and must neither fire nor leave anything
    // behind for later.
    rig.bout2->direction = {};  // too early to be armed
    rig.tickTo(*w, 55);
    rig.bout2->direction = {0, -1};
    rig.tickTo(*w, 119);
    EXPECT_EQ(w->fired, 0);
    rig.bout2->direction = {};
    rig.tickTo(*w, 120);
    EXPECT_EQ(w->fired, 1);
    EXPECT_EQ(w->firedAt, 120);
    // The aim is the last direction before the zero one, since the zero itself points nowhere.
    EXPECT_EQ(w->firedAim, Vec2(0, -1));
}

struct StickCase {
    bool onePlayer, leftHanded, red;
    // The expected answer. With two players the side decides: blue reads the left stick and red
    // the right. With one player the hand decides: the right stick, or the left one for a
    // left-handed user.
    bool usesLeft;
};

TEST(WeaponScheme, EachWeaponReadsItsFightersStick) {
    for (StickCase c : {StickCase{false, false, false, true}, StickCase{false, false, true, false},
                        StickCase{true, false, false, false}, StickCase{true, true, false, true}}) {
        SCOPED_TRACE(std::string(c.onePlayer ? "one player" : "two players") +
                     (c.leftHanded ? ", left-handed" : "") + (c.red ? ", red" : ", blue"));
        WeaponRig rig;
        rig.state()->OnePlayer = c.onePlayer;
        rig.state()->LeftUser = c.leftHanded;
        auto* w = rig.weapon<ProbeWeapon>(c.red);
        // The sticks point in different directions, so the direction the weapon ends up with tells
        // which of them it read.
        rig.stick(0, Vec2{1, 0});
        rig.stick(1, Vec2{0, 1});
        rig.ticks(2);
        EXPECT_EQ(w->direction, c.usesLeft ? Vec2(1, 0) : Vec2(0, 1));
        // Despite its name, the flag is true while the stick is fully pushed.
        EXPECT_TRUE(w->JoystickOnZero);
    }
}

TEST(WeaponScheme, SteeringPushesWithTheDirectionOfThePreviousTick) {
    WeaponRig rig;
    auto* w = rig.weapon<ProbeWeapon>(false);
    w->maniment = 100;
    rig.stick(0, Vec2{1, 0});
    rig.ticks(1);
    sf::RigidBody* body = w->gameObject().get<sf::RigidBody>();
    EXPECT_EQ(body->velocity(), Vec2(0, 0));  // the first tick pushes with no direction yet
    // The push is a force of maniment times the tick length, and it acts for one tick, which is
    // why 0.02 appears twice. For a body of mass 1 the step would be 100 x 0.02 x 0.02 = 0.04.
    const float step = 100 * 0.02f * 0.02f / body->mass();
    rig.ticks(1);
    EXPECT_NEAR(body->velocity().x, step, 1e-6f);
    rig.stick(0, std::nullopt);
    rig.ticks(1);
    EXPECT_NEAR(body->velocity().x, 2 * step, 1e-6f);  // one more push after the release
    rig.ticks(1);
    // With no direction left the body neither gains nor loses speed; it coasts.
    EXPECT_NEAR(body->velocity().x, 2 * step, 1e-6f);
}

TEST(WeaponScheme, BodyHandOffSwitchesTheFightersOwnControllers) {
    WeaponRig rig;
    auto* w = rig.weapon<ProbeWeapon>(false);
    auto* foot = rig.world().addBehaviour<Pied>(rig.object("Pied"));
    auto* balance = rig.world().addBehaviour<Equilibre>(rig.object("Corps"));
    auto* leg = rig.world().addBehaviour<Jambe>(rig.object("Jambe"));
    w->PiedScriptDesactive = {foot};
    w->CorpsScriptDesactive = {balance};
    w->JambeScriptDesactive = {leg};
    // An argument of 0 switches the listed controllers off and 1 switches them on again. The
    // change is immediate, as no tick runs between the call and the checks.
    w->setAttack(0);
    for (sf::Behaviour* b :
         {static_cast<sf::Behaviour*>(foot), static_cast<sf::Behaviour*>(balance),
          static_cast<sf::Behaviour*>(leg)})
        EXPECT_FALSE(b->enabled());
    w->setAttack(1);
    for (sf::Behaviour* b :
         {static_cast<sf::Behaviour*>(foot), static_cast<sf::Behaviour*>(balance),
          static_cast<sf::Behaviour*>(leg)})
        EXPECT_TRUE(b->enabled());
}

// A weapon with a pool and a fade, as throwing weapons and dashes use them.
struct PoolWeapon : WeaponBase {
    std::vector<sf::Ref<sf::GameObject>> pool;
    sf::GameObject* lastShot = nullptr;
    static void Describe(sf::TypeBuilder<PoolWeapon>&) {}
    using WeaponBase::fadeFighter;
    using WeaponBase::unfadeFighter;

  protected:
    int cooldownLength() const override { return 10; }
    void powerAction() override {
        // Assigned even when nothing is free, so a skipped shot shows up as null instead of
        // leaving the previous one in place. The shot is placed while it is still inactive and
        // enters the scene already in position.
        lastShot = FirstInactive(pool);
        if (lastShot) {
            placeAtWeapon(*lastShot, 90);
            lastShot->setActive(true);
        }
    }
};

TEST(WeaponScheme, PoolShotsTakeTheFirstFreeObjectAndSkipWhenAllFly) {
    WeaponRig rig;
    sf::Types().add<PoolWeapon>("PoolWeapon");
    auto* w = rig.weapon<PoolWeapon>(false);
    w->gameObject().setPositionAndRotation({3, 1, 0}, 30);
    for (const char* n : {"Shot A", "Shot B"}) {
        sf::GameObject* o = rig.object(n);
        // Inactive means free. Both shots must start that way or the pool would count them as
        // already flying.
        o->setActive(false);
        w->pool.push_back(o);
    }
    // Fifteen ticks of holding outlast the 10-tick cooldown of the previous shot, so the weapon is
    // armed again before the release. Starting from tick 101, the four shots fall on ticks 117,
    // 133, 149 and 165. A shorter hold could end with the gate still shut.
    auto shoot = [&] {
        rig.stick(0, Vec2{1, 0});
        rig.tickTo(*w, w->timeFirsAtt + 15);
        rig.stick(0, std::nullopt);
        rig.ticks(1);
    };
    rig.tickTo(*w, 101);
    shoot();
    ASSERT_EQ(w->lastShot, w->pool[0].get());
    EXPECT_NEAR(w->lastShot->position().x, 3, 1e-5f);
    // The weapon's own 30 degrees plus the offset of 90 passed to placeAtWeapon.
    EXPECT_NEAR(w->lastShot->rotation(), 120, 1e-3f);
    shoot();
    EXPECT_EQ(w->lastShot, w->pool[1].get());
    shoot();
    EXPECT_EQ(w->lastShot, nullptr);  // both in flight: the shot is skipped
    w->pool[0]->setActive(false);
    shoot();
    EXPECT_EQ(w->lastShot, w->pool[0].get());
}

TEST(WeaponScheme, FadeHidesTheFighterOnThePassThroughLayerAndUnfadeRestoresItsSide) {
    struct Case {
        bool red, twoPlayerSurvival;
        int bodyLayer;
    };
    // Bodies return to layer 8 for blue and 11 for red. In two-player survival the red fighter is
    // a partner and shares layer 8.
    for (Case c : {Case{false, false, 8}, Case{true, false, 11}, Case{true, true, 8}}) {
        SCOPED_TRACE(std::string(c.red ? "red" : "blue") + (c.twoPlayerSurvival ? ", 2P" : ""));
        WeaponRig rig;
        sf::Types().add<PoolWeapon>("PoolWeapon");
        rig.state()->TwoPlayerSurvival = c.twoPlayerSurvival;
        sf::GameObject* fighter = rig.object("Fighter");
        sf::GameObject* head = rig.object("Head", {}, fighter);
        sf::GameObject* hidden = rig.object("Hidden", {}, fighter);
        auto* headSprite = rig.world().addComponent<sf::Sprite>(head);
        auto* hiddenSprite = rig.world().addComponent<sf::Sprite>(hidden);
        sf::GameObject* blade = rig.object("Blade", {}, fighter);
        blade->tag = "arme";
        blade->setLayer(c.red ? 12 : 9);
        auto* bladeSprite = rig.world().addComponent<sf::Sprite>(blade);
        hidden->setActive(false);
        // Layer 12 is none of the body layers in the table, nor the pass-through layer 20, so a
        // change to this part could not go unseen.
        hidden->setLayer(12);
        auto* w = rig.weapon<PoolWeapon>(c.red);
        rig.ticks(1);
        w->fadeFighter(fighter, 0.35f);
        EXPECT_EQ(headSprite->color, Color(1, 1, 1, 0.35f));
        EXPECT_EQ(head->layer(), 20);
        EXPECT_EQ(hidden->layer(), 12);  // inactive parts are left alone
        EXPECT_EQ(hiddenSprite->color.a, 1);
        EXPECT_EQ(bladeSprite->color.a, 0.35f);  // the weapon fades with its fighter
        w->unfadeFighter(fighter);
        EXPECT_EQ(headSprite->color, Color::White());
        EXPECT_EQ(head->layer(), c.bodyLayer);
        EXPECT_EQ(blade->layer(), c.red ? 12 : 9);  // and keeps its own layer throughout
    }
}

// --- the sword ----------------------------------------------------------------------------

struct SwordRig : WeaponRig {
    Sword* sword = nullptr;
    sf::LineStrip* gauge = nullptr;
    sf::GameObject* jet = nullptr;
    Jambe* legs[2] = {};
    // The first two are the start and end colours of the gauge once it has refilled, the last two
    // its colours after firing.
    const Color colors[4] = {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    // Without refill, the gauge is no longer topped up on its own, so a test sets Propulsion by
    // hand and knows what it will find there.
    explicit SwordRig(bool red = false, bool refill = true) {
        for (int i = 0; i < 2; ++i) {
            legs[i] = world().addBehaviour<Jambe>(object(i ? "Jambe 2" : "Jambe"));
            // The legs serve only as receivers here: the sword writes WeaponMoove into them and
            // the tests read it back.
            legs[i]->setEnabled(false);
        }
        sword = weapon<Sword>(red);
        sf::GameObject& o = sword->gameObject();
        sword->rbSword = o.get<sf::RigidBody>();
        sword->speed2 = 10;
        gauge = world().addComponent<sf::LineStrip>(&o);
        gauge->setPointCount(2);
        sword->SwordCharge = gauge;
        jet = object("Jet", {}, &o);
        jet->setActive(false);
        sword->Gaz = jet;
        sword->SwordColor.assign(colors, colors + 4);
        sword->Jambe1 = &legs[0]->gameObject();
        sword->Jambe2 = &legs[1]->gameObject();
        // This tick must come before the cancellation, because the sword has to have started and
        // scheduled its refill for there to be a call to cancel.
        ticks(1);
        if (!refill) sword->CancelInvoke("recupstate");
    }
    // Arms with a push and fires with a release, once the first 100 ticks are over.
    void fire(Vec2 aim, int at) {
        // For a shot at tick 120 the push is set after tick 118, arms the sword on 119, and the
        // lift is seen on 120. The earliest usable value is 102, since arming needs tick 101, and
        // the sword must not already be past at - 2.
        tickTo(*sword, at - 2);
        stick(0, aim);
        tickTo(*sword, at - 1);
        stick(0, std::nullopt);
        tickTo(*sword, at);
    }
};

TEST(Sword, ReleaseWithTheGaugeNotFullOnlySpendsTheArming) {
    SwordRig rig(false, false);
    // The gauge runs downwards: the lower the number, the fuller it is. At -3.0 it is close to
    // full but still short, and that is enough to refuse the shot.
    rig.sword->Propulsion = -3.0f;
    rig.fire({1, 0}, 120);
    EXPECT_FALSE(rig.sword->PowerhitReady);
    EXPECT_FALSE(rig.sword->directionChosen);
    EXPECT_EQ(rig.sword->RecupHit, 0);
    EXPECT_FALSE(rig.jet->activeSelf());
    EXPECT_EQ(rig.played("sword_power"), 0);
    EXPECT_EQ(rig.gauge->points[1].y, -3.0f);  // the gauge is redrawn all the same
    // Full again later, it still needs a new push and release.
    rig.sword->Propulsion = Sword::kFull;
    rig.tickTo(*rig.sword, 160);
    EXPECT_EQ(rig.played("sword_power"), 0);
    rig.fire({1, 0}, 170);
    EXPECT_EQ(rig.played("sword_power"), 1);
    EXPECT_EQ(rig.sword->RecupHit, 100);
    EXPECT_TRUE(rig.jet->activeSelf());
    EXPECT_EQ(rig.gauge->startColor, rig.colors[2]);
    EXPECT_EQ(rig.gauge->endColor, rig.colors[3]);
}

TEST(Sword, NothingFiresInTheFirstHundredTicksEvenWithAFullGauge) {
    SwordRig rig(false, false);
    rig.sword->Propulsion = Sword::kFull;
    // The stick is held to the last closed tick and lifted on the next, so the full gauge is the
    // only condition met.
    rig.stick(0, Vec2{1, 0});
    rig.tickTo(*rig.sword, 100);
    rig.stick(0, std::nullopt);
    rig.tickTo(*rig.sword, 140);
    EXPECT_EQ(rig.played("sword_power"), 0);
    EXPECT_EQ(rig.sword->RecupHit, 0);
}

TEST(Sword, PropulsionKeepsItsAimForSeventyOneTicks) {
    SwordRig rig(false, false);
    // A value far beyond full, so that the gauge cannot run out during the ticks checked here and
    // cut the propulsion short.
    rig.sword->Propulsion = -10;  // enough for the whole propulsion
    rig.fire({1, 0}, 120);
    ASSERT_EQ(rig.sword->RecupHit, 100);
    const int r = 120;
    float x = rig.sword->rbSword->position().x;
    // The stick is turned upwards straight after the shot. Holding the aim and following the stick
    // now give different values, which is what the loop below relies on.
    rig.stick(0, Vec2{0, 1});
    rig.tickTo(*rig.sword, r + 1);
    // Moved along the aim: Powerhit (0.5, 0) x speed2 10 x 0.02 s.
    EXPECT_NEAR(rig.sword->rbSword->position().x - x, 0.1f, 1e-4f);
    for (int t = r + 1; t <= r + 71; ++t) {
        rig.tickTo(*rig.sword, t);
        ASSERT_EQ(rig.sword->Powerhit, Vec2(0.5f, 0)) << "tick " << t - r;
        EXPECT_EQ(rig.legs[0]->WeaponMoove, Vec2(0.5f, 0));
    }
    // The first tick on which the stick steers again: 120 + 72 = 192.
    rig.tickTo(*rig.sword, r + 72);
    EXPECT_EQ(rig.sword->Powerhit, Vec2(0, 0.5f));
    EXPECT_EQ(rig.legs[1]->WeaponMoove, Vec2(0.5f, 0));  // the legs follow one tick later
    rig.tickTo(*rig.sword, r + 73);
    EXPECT_EQ(rig.legs[1]->WeaponMoove, Vec2(0, 0.5f));
}

TEST(Sword, SpentGaugeStopsTheLegsUntilItRefills) {
    SwordRig rig;
    rig.sword->Propulsion = Sword::kFull;
    rig.fire({1, 0}, 120);
    ASSERT_EQ(rig.sword->RecupHit, 100);
    rig.stick(0, Vec2{1, 0});
    bool spent = false, steering = false, steeringBeforeFull = false;
    // The loop ends once steering has returned and the gauge has lost its spent mark. The limit of
    // 2000 ticks, 40 s of game time, turns a gauge that never refills into failed checks instead
    // of an endless test.
    for (int t = 121; t < 121 + 2000 && !(steering && !rig.sword->zeroAtteintGaz); ++t) {
        rig.tickTo(*rig.sword, t);
        if (rig.sword->zeroAtteintGaz) spent = true;
        // The spent mark stays on from the moment the gauge runs out until it is full again, but
        // it blocks the sword only while the gauge is above -3.1. Below that the sword steers
        // although the mark is still set.
        if (rig.sword->zeroAtteintGaz && rig.sword->Propulsion > -3.1f) {
            ASSERT_EQ(rig.sword->Powerhit, Vec2(0, 0)) << "tick " << t;
            EXPECT_FALSE(rig.jet->activeSelf());
        }
        // The same push is also present during the propulsion itself, so it counts as regained
        // steering only after the gauge has been spent.
        if (spent && rig.sword->Powerhit == Vec2(0.5f, 0)) {
            EXPECT_LE(rig.sword->Propulsion, -3.1f);
            steering = true;
            steeringBeforeFull |= rig.sword->zeroAtteintGaz;
        }
    }
    EXPECT_TRUE(spent);
    EXPECT_TRUE(steering);
    EXPECT_TRUE(steeringBeforeFull);  // from -3.1 on, before the gauge is full again
    EXPECT_FALSE(rig.sword->zeroAtteintGaz);
    EXPECT_LE(rig.sword->Propulsion, Sword::kFull);
    EXPECT_EQ(rig.gauge->startColor, rig.colors[0]);
    EXPECT_EQ(rig.gauge->endColor, rig.colors[1]);
}

TEST(Sword, RefillCountsAndOvershoot) {
    struct Case {
        float from;
        int callsToFull;
    };
    // Each call takes 0.2512 off. From 0, thirteen calls reach -3.2656, still short of full, and
    // the fourteenth reaches -3.5168, past it. From -3.3 a single call gives -3.5512.
    for (Case c : {Case{Sword::kEmpty, 10}, Case{0, 14}, Case{-3.3f, 1}}) {
        SCOPED_TRACE(c.from);
        // The scheduled refill is cancelled, so the only calls counted are the ones made here.
        SwordRig rig(false, false);
        EXPECT_EQ(rig.gauge->points[0], sf::Vec3(0, -0.96f, 0));
        rig.sword->Propulsion = c.from;
        for (int k = 1; k < c.callsToFull; ++k) {
            rig.sword->recupstate();
            EXPECT_NEAR(rig.sword->Propulsion, c.from - 0.2512f * static_cast<float>(k), 1e-4f);
            EXPECT_GT(rig.sword->Propulsion, Sword::kFull) << k;
        }
        rig.sword->recupstate();
        EXPECT_LE(rig.sword->Propulsion, Sword::kFull);
        // The second point of the line follows the gauge value, overshoot included; the first is
        // its fixed foot.
        EXPECT_EQ(rig.gauge->points[1].y, rig.sword->Propulsion);
        rig.sword->recupstate();  // an overshoot is set back to exactly full
        EXPECT_EQ(rig.sword->Propulsion, Sword::kFull);
        rig.sword->recupstate();
        EXPECT_EQ(rig.sword->Propulsion, Sword::kFull);
    }
}

TEST(Sword, GaugeFromNothingIsFullFiveSecondsAndNineTenthsAfterTheStart) {
    WeaponRig rig;
    auto* sword = rig.weapon<Sword>(false);
    rig.frames(1);  // the start
    // The start happened within the frame just run, so one frame is taken off to get the moment it
    // began.
    float t0 = rig.world().clock().gameSeconds() - 1.0f / 60;
    while (sword->Propulsion > Sword::kFull)
        rig.frames(1);
    // 5.9 s are 354 frames of 1/60 s. The tolerance is far smaller than a frame, so being a single
    // frame early or late fails.
    EXPECT_NEAR(rig.world().clock().gameSeconds() - t0, 5.9f, 1e-4f);
}

TEST(Sword, AimIsTwiceTheStickSoTheComputerAlwaysPushesFully) {
    struct Case {
        bool computer;
        Vec2 input;
        Vec2 powerhit;
    };
    // Powerhit comes out as half the input in each case: (0.6, 0.8) gives (0.3, 0.4), and a half
    // push of 0.5 gives 0.25. The computer's direction here has length 1, so its result has the
    // same length, 0.5, as that of a fully pushed stick.
    for (Case c : {Case{true, {0.6f, 0.8f}, {0.3f, 0.4f}}, Case{false, {1, 0}, {0.5f, 0}},
                   Case{false, {0.5f, 0}, {0.25f, 0}}}) {
        SCOPED_TRACE(c.computer ? "computer" : "stick");
        // The computer case also makes the sword red, because bout2 is the red fighter's
        // controller and a blue sword would not read it.
        SwordRig rig(c.computer, false);
        rig.bout2->AI = c.computer;
        if (c.computer)
            rig.bout2->direction = c.input;
        else
            rig.stick(0, c.input);
        rig.ticks(2);
        EXPECT_NEAR(rig.sword->Powerhit.x, c.powerhit.x, 1e-5f);
        EXPECT_NEAR(rig.sword->Powerhit.y, c.powerhit.y, 1e-5f);
    }
}

}  // namespace
}  // namespace game::test
