// Weapons that leave the hand or hang on a line: the boomerang, the flail, the battle axe, the
// shuriken, the grapple and the whip.
#include <gtest/gtest.h>

#include <optional>

#include "GameFixture.hpp"
#include "combat/CollisionWeapon.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Joystick.hpp"
#include "fighter/PlayerDirection.hpp"
#include "match/Endgame.hpp"
#include "state/Markers.hpp"
#include "weapons/Boomerang.hpp"
#include "weapons/DoubleAxe.hpp"
#include "weapons/Fouet.hpp"
#include "weapons/Grappin.hpp"
#include "weapons/MacheElec.hpp"
#include "weapons/RopeLine.hpp"
#include "weapons/Shuriken.hpp"
#include "weapons/Yoyo.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// Two scripted sticks, an idle red controller, a hand body at the origin and one weapon at a
// time on its own object. Weightless unless a test says otherwise.
struct ThrownRig : Sandbox {
    LeftJoystick* left = nullptr;
    RightJoystick* right = nullptr;
    sf::GameObject* hand = nullptr;
    // The hand body is static, so joints and hooks attached to it do not move it unless a test
    // changes its type. Gravity is off, so speeds come from the weapons and from what the tests
    // set.
    ThrownRig() {
        world().physics().setGravity({0, 0});
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
        left = world().addBehaviour<LeftJoystick>(stickImages("Left Joystick"));
        right = world().addBehaviour<RightJoystick>(stickImages("Right Joystick"));
        world().addBehaviour<PlayerDirection>(object("bout2"))->setEnabled(false);
        hand = object("Avant-bras");
        auto* hb = world().addComponent<sf::RigidBody>(hand);
        hb->bodyType = sf::BodyType::Static;
    }
    // Gives a stick object its own image plus a child named Knob with a second image. The joystick
    // behaviour is added to the returned parent.
    sf::GameObject* stickImages(const char* name) {
        sf::GameObject* o = object(name);
        world().addComponent<sf::ScreenImage>(o);
        world().addComponent<sf::ScreenImage>(object("Knob", {}, o));
        return o;
    }
    // A weapon object with a body and a box, inactive until `go`.
    template <class W>
    W* weapon(const char* name, Vec2 at = {}) {
        sf::GameObject* o = object(name, at);
        // Deactivated before any component goes on. The weapon rigs rely on this: they fill in the
        // remaining fields, such as joints and effects, and activate the object last, so the
        // weapon first runs fully wired.
        o->setActive(false);
        // Layer 9 is the weapon's own layer. The hit tests compare against it to see whether a
        // weapon has been moved to another layer and put back.
        o->setLayer(9);
        o->tag = "arme";
        world().addComponent<sf::RigidBody>(o)->bullet = true;
        world().addComponent<sf::BoxCollider>(o)->setSize({0.3f, 0.3f});
        auto* w = world().addBehaviour<W>(o);
        w->isBlue = true;
        w->leftJoystick = left;
        w->rightJoystick = right;
        return w;
    }
    // A value holds the stick in that position until the next call; nullopt lets it go.
    void stick(std::optional<Vec2> v) { input().setScriptStick(0, v); }
    // Runs ticks until the weapon's own counter reaches t, and none if it is already there. It has
    // no upper limit, so the weapon must be active and counting, or the loop does not end.
    void tickTo(const WeaponBase& w, int t) {
        while (w.timeFirsAtt < t)
            ticks(1);
    }
    // Pushes the stick for a few ticks after the weapon can be armed, then lets go.
    void release(const WeaponBase& w, Vec2 aim = {1, 0}) {
        // The maximum makes the wait apply to a fresh weapon only: with the counter at 1 it runs
        // up to 101, with the counter at 250 the target is 250 and no tick passes. After the wait
        // a release costs exactly four ticks, three pushed and one let go, and the last one is the
        // tick in which the weapon acts.
        tickTo(w, std::max(w.timeFirsAtt, 101));
        stick(aim);
        ticks(3);
        stick(std::nullopt);
        ticks(1);
    }
    // Only the other object is filled in. Tests hand this straight to ContactBegin, so the object
    // met needs a layer and a tag but no collider, and need not be anywhere near the weapon.
    static sf::Contact contact(sf::GameObject* other) {
        sf::Contact c;
        c.other = other;
        return c;
    }
};

// --- boomerang ---

struct BoomerangRig : ThrownRig {
    Boomerang* boom;
    CollisionWeapon* hits;
    BoomerangRig() {
        boom = weapon<Boomerang>("Boot1", {0.5f, 0});
        sf::GameObject* o = boom->owner();
        // The hinge is what holds the weapon in the hand. The weapon gets both the joint and the
        // hand object, and they must refer to the same hand, since the catch is judged near the
        // hand and then held by the joint.
        auto* grab = world().addComponent<sf::HingeJoint>(o);
        grab->connectedBody = hand->get<sf::RigidBody>();
        boom->BoomGrab = grab;
        boom->bras = hand;
        boom->speed = 9;
        boom->retrunspeed = 1.5f;
        boom->NoBarsDamage = 1;
        // Starts disabled, so that the tests can see the throw switch it on and the catch switch
        // it off again.
        world().addBehaviour<teleportable>(o)->setEnabled(false);
        hits = world().addBehaviour<CollisionWeapon>(o);
        o->setActive(true);
        o->get<sf::RigidBody>()->setMass(0.35f);
        ticks(1);
    }
    sf::RigidBody* body() { return boom->owner()->get<sf::RigidBody>(); }
    bool flying() { return !boom->held(); }
};

// Follows one whole throw. Damage and knock-back rise for the flight (0.13 and 13) and return to
// the in-hand values (0.07 and 11.5) on the catch, and teleporting is possible only in between.
TEST(Boomerang, ThrowsAlongTheAimAndIsCaughtOnTheWayBack) {
    BoomerangRig rig;
    EXPECT_FALSE(rig.boom->owner()->get<teleportable>()->enabled());
    rig.release(*rig.boom, {0, 1});
    ASSERT_TRUE(rig.flying());
    EXPECT_GT(rig.body()->velocity().y, 20);
    EXPECT_TRUE(rig.boom->owner()->get<teleportable>()->enabled());
    EXPECT_FLOAT_EQ(rig.hits->DAMAGE, 0.13f);
    EXPECT_FLOAT_EQ(rig.hits->chocpowerWeapon, 13);
    int flight = 0;
    // The limit of 400 ticks turns a boomerang that never returns into a failed assertion instead
    // of an endless loop.
    while (rig.flying() && flight < 400) {
        rig.ticks(1);
        ++flight;
    }
    ASSERT_LT(flight, 400) << "never came back";
    // The earliest catch is in flight tick 21. The release tick was the first and is not counted
    // in this loop, which leaves 20.
    EXPECT_GE(flight, 20);  // the release tick is its first tick of flight
    EXPECT_EQ(rig.boom->timeToRetakeBoomerang, 0);
    EXPECT_FLOAT_EQ(rig.hits->DAMAGE, 0.07f);
    EXPECT_FLOAT_EQ(rig.hits->chocpowerWeapon, 11.5f);
    EXPECT_FALSE(rig.boom->owner()->get<teleportable>()->enabled());
    // Caught on its grip, not across a gap: it sits where the joint holds it.
    EXPECT_LT((rig.boom->owner()->position().xy() - rig.hand->position().xy()).magnitude(), 0.6f);
    // No cooldown: it can be thrown again at once.
    rig.release(*rig.boom, {1, 0});
    EXPECT_TRUE(rig.flying());
}

TEST(Boomerang, CannotBeCaughtBeforeItsTwentyFirstTickOfFlight) {
    BoomerangRig rig;
    rig.release(*rig.boom, {1, 0});
    ASSERT_TRUE(rig.flying());
    // Dropped right by the hand early in the flight: it stays free until the 21st tick.
    rig.body()->setVelocity({0, 0});
    // Starts from the weapon's own flight counter, so the loop ends exactly when that counter
    // reaches 20, however many ticks the release used up. The one tick after the loop is then the
    // 21st.
    for (int t = rig.boom->timeToRetakeBoomerang; t < 20; ++t) {
        // Put back 0.3 from the hand before every tick: in reach all the time, so only the flight
        // count can be what delays the catch.
        rig.body()->setPosition({0.3f, 0});
        rig.body()->setVelocity({0, 0});
        rig.ticks(1);
        EXPECT_TRUE(rig.flying()) << "caught at flight tick " << rig.boom->timeToRetakeBoomerang;
    }
    rig.body()->setPosition({0.3f, 0});
    rig.ticks(1);
    EXPECT_FALSE(rig.flying());
}

TEST(Boomerang, PullGrowsOnALongFlightThatNeverComesBack) {
    BoomerangRig rig;
    rig.release(*rig.boom, {1, 0});
    // Held far away: never within a squared distance of 25.
    std::vector<float> factor;
    for (int i = 0; i < 60; ++i) {
        // At 30 from the hand the squared distance is 900, far above 25. Resetting position and
        // speed each tick cancels the pull's effect, so the factor depends on flight time alone.
        rig.body()->setPosition({30, 0});
        rig.body()->setVelocity({0, 0});
        rig.ticks(1);
        factor.push_back(rig.boom->SpeedReturnFactor);
    }
    EXPECT_TRUE(rig.flying());
    int t0 = rig.boom->timeToRetakeBoomerang;
    // The pull stays at 1 through flight tick 35 and then grows by 0.055 a tick. With the release
    // tick plus these 60, the counter stands at 61, which gives 1 + 0.055 * 26 = 2.43.
    EXPECT_NEAR(rig.boom->SpeedReturnFactor, 1 + 0.055f * static_cast<float>(t0 - 35), 1e-3f);
    EXPECT_FLOAT_EQ(factor.front(), 1);
}

TEST(Boomerang, HitsPassThroughThenKickItHome) {
    struct HitCase {
        const char* what;
        int layer;
        const char* tag;
        int recover;   // timeRecoverBoomerang after the hit
        int impulses;  // how many kicks towards the hand the hit gives
    };
    // The third row matches both rules, body layer and weapon tag. It therefore gets two kicks,
    // but the recovery time is the weapon's 40 and not the fighter's 80. The ground matches
    // neither and changes nothing.
    const HitCase cases[] = {
        {"a fighter", 11, "membre", 80, 1},
        {"a weapon", 12, "arme", 40, 1},
        {"a fighter's weapon part on a body layer", 11, "arme", 40, 2},
        {"the ground", 10, "sol", 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoomerangRig rig;
        rig.release(*rig.boom, {1, 0});
        // Placed at rest to the right of the hand, so that any kick home shows up as a negative x
        // speed.
        rig.body()->setPosition({6, 0});
        rig.body()->setVelocity({0, 0});
        sf::GameObject* other = rig.object("Other", {6, 1});
        other->setLayer(c.layer);
        other->tag = c.tag;
        rig.boom->ContactBegin(ThrownRig::contact(other));
        EXPECT_EQ(rig.boom->timeRecoverBoomerang, c.recover);
        // A hit that kicks also moves the boomerang to layer 20, where it passes through things;
        // the ground leaves it on layer 9.
        EXPECT_EQ(rig.boom->owner()->layer(), c.impulses ? 20 : 9);
        // The kick is an impulse towards the hand, applied in the next step.
        rig.ticks(1);
        // Indexed by the number of kicks, with 0.5 of slack added below: no kick must stay under
        // 1, one kick under -2.5 and two under -7. The last bound is out of reach for a single
        // kick of the size the second allows for.
        const float kicks[] = {0.5f, -3, -7.5f};
        EXPECT_LT(rig.body()->velocity().x, kicks[c.impulses] + 0.5f);
        // Through everything for 18 ticks, then back on its own layer.
        if (c.impulses) {
            // One tick has already run, so this checks tick 17, still on layer 20. The two ticks
            // that follow reach tick 19, past the 18 the boomerang spends passing through.
            rig.ticks(16);
            EXPECT_EQ(rig.boom->owner()->layer(), 20);
            rig.ticks(2);
            EXPECT_EQ(rig.boom->owner()->layer(), 9);
        }
    }
}

// --- flail ---

struct FlailRig : ThrownRig {
    Yoyo* flail;
    sf::GameObject *burst, *blast, *body;
    sf::Sprite* gem;
    sf::ParticleEmitter* trail;
    FlailRig() {
        flail = weapon<Yoyo>("Yoyo1", {2, 0});
        sf::GameObject* o = flail->owner();
        flail->rb = o->get<sf::RigidBody>();
        flail->speed = 1800;
        // The body at -2 and the ball at 2 are 4 apart, a squared distance of 16. That is well
        // under the 60 at which the ball starts to drag the body, so the rig begins at rest.
        body = object("Corps", {-2, 0});
        flail->Corps = world().addComponent<sf::RigidBody>(body);
        gem = world().addComponent<sf::Sprite>(object("Gem", {}, o));
        flail->marker = gem;
        sf::GameObject* t = object("Trail", {}, o);
        trail = world().addComponent<sf::ParticleEmitter>(t);
        flail->YOYO = t;
        // Burst and blast start inactive so that a test can see the release switch them on.
        burst = object("Burst", {}, o);
        burst->setActive(false);
        blast = object("Blast", {}, o);
        blast->setActive(false);
        flail->ExplosionYoyo = burst;
        flail->ExplosionYoyoCollider = blast;
        o->setActive(true);
        ticks(1);
    }
    sf::RigidBody* ball() { return flail->owner()->get<sf::RigidBody>(); }
};

TEST(Flail, BurstFreezesTheBallForFiftyTicksThenItSwingsAgain) {
    FlailRig rig;
    rig.tickTo(*rig.flail, 101);
    EXPECT_EQ(rig.gem->color, sf::Color(0, 0.3f, 1, 1));
    EXPECT_EQ(rig.trail->trailColor, sf::Color(0, 1, 1, 1));
    // The ball is given speed before the burst, so that the freeze has a real movement to stop.
    rig.ball()->setVelocity({5, 0});
    rig.release(*rig.flail, {0, 1});
    EXPECT_TRUE(rig.burst->activeSelf());
    EXPECT_TRUE(rig.blast->activeSelf());
    EXPECT_EQ(rig.blast->position(), rig.flail->owner()->position());
    EXPECT_EQ(rig.flail->Cooldown, 200);
    EXPECT_EQ(rig.gem->color, sf::Color(0.7f, 0.7f, 0.7f, 1));
    EXPECT_EQ(rig.trail->trailColor, sf::Color::White());
    // Frozen where it burst, whatever the stick says, until the cooldown reaches 150.
    sf::Vec3 at = rig.flail->owner()->position();
    rig.stick(Vec2{1, 0});
    // The cooldown starts at 200 and this loop ends at 151, with the ball still frozen after its
    // last tick. The two ticks after it pass 150, where the constraints are lifted.
    while (rig.flail->Cooldown > 151) {
        rig.ticks(1);
        EXPECT_EQ(rig.ball()->constraints(), sf::Constraints::FreezeAll);
        EXPECT_EQ(rig.flail->owner()->position(), at);
    }
    rig.ticks(2);
    EXPECT_EQ(rig.ball()->constraints(), sf::Constraints::None);
    rig.ticks(10);
    EXPECT_GT(rig.flail->owner()->position().x, at.x + 0.1f);  // swung by the stick again
    rig.stick(std::nullopt);
    // The gem shows readiness: grey from the burst on, blue again once the cooldown is at zero.
    while (rig.flail->Cooldown > 0)
        rig.ticks(1);
    EXPECT_EQ(rig.gem->color, sf::Color(0, 0.3f, 1, 1));
}

TEST(Flail, BallFarFromTheBodyDragsItAlong) {
    // The distance is compared squared. At 5 it is 25, under the limit of 60, and the body stays
    // still; at 9 it is 81 and the body is pulled towards the ball.
    for (float far : {5.0f, 9.0f}) {
        FlailRig rig;
        // With the ball frozen, the distance is exactly the one set here and only the body can
        // move.
        rig.ball()->setConstraints(sf::Constraints::FreezeAll);
        rig.flail->owner()->setPosition({-2 + far, 0, 0});
        rig.flail->Corps->setPosition({-2, 0});
        rig.ticks(1);
        EXPECT_NEAR(rig.flail->distyoyo, far * far, 1e-3f);
        if (far * far > 60)
            EXPECT_GT(rig.flail->Corps->velocity().x, 1);
        else
            EXPECT_FLOAT_EQ(rig.flail->Corps->velocity().x, 0);
    }
}

TEST(Flail, AWeaponContactBrakesTheBallForThreeTicks) {
    FlailRig rig;
    rig.ball()->setVelocity({10, 0});
    sf::GameObject* blade = rig.object("Blade", {9, 9});
    blade->tag = "arme";
    rig.flail->ContactBegin(ThrownRig::contact(blade));
    // The contact itself divides the speed by 1.3 at once, from 10 to about 7.69. The three
    // counted ticks then brake it further, to below 10 / 1.3 / 1.4 / 1.4, about 3.92.
    EXPECT_FLOAT_EQ(rig.ball()->velocity().x, 10 / 1.3f);
    EXPECT_EQ(rig.flail->stopCounter, 3);
    rig.ticks(3);
    EXPECT_EQ(rig.flail->stopCounter, 0);
    EXPECT_LT(rig.ball()->velocity().x, 10 / 1.3f / 1.4f / 1.4f);
}

// --- battle axe ---

// A weapon's real template on a small fighter: a fixed hand, a head with a sprite on the body
// layer, the sparks and the controller.
struct TemplateRig : ThrownRig {
    sf::GameObject *perso = nullptr, *head = nullptr, *weaponRoot = nullptr;
    // The fighter's parts are built first, and the template is put under the same root and
    // activated last, so hand, head, sparks and controller exist before the weapon's first tick.
    explicit TemplateRig(const char* templateName) {
        perso = object("Perso");
        hand->setParent(perso);
        hand->setPosition({0, 3.1f, 0});
        head = object("Tete", {0, 5.5f}, perso);
        // Layer 8 is the head's normal layer. The shuriken's dash moves the head off it, and the
        // test expects it back here.
        head->setLayer(8);
        head->tag = "tete";
        world().addComponent<sf::Sprite>(head);
        object("Etincelles", {}, perso)->setActive(false);
        world().addBehaviour<PlayerDirection>(object("bout1", {}, perso))->setEnabled(false);
        weaponRoot = world().instantiate(templateName, perso);
        weaponRoot->setActive(true);
        ticks(1);
    }
};

struct AxeRig : TemplateRig {
    DoubleAxe* axe = nullptr;
    // This head hides the one in TemplateRig: inside an AxeRig the name means the axe's head, and
    // the fighter's head is TemplateRig::head.
    sf::GameObject *handle = nullptr, *head = nullptr;
    explicit AxeRig(int firstAbility) : TemplateRig("weapon_battle_axe") {
        handle = weaponRoot;
        head = handle->findChild("electricAxe1");
        axe = head->get<DoubleAxe>();
        // Set after the base rig has already run a tick, so it replaces whatever ability the axe
        // had chosen and makes the first release predictable.
        axe->PowerChoice = firstAbility;
    }
    sf::RigidBody* headBody() { return head->get<sf::RigidBody>(); }
};

// PowerChoice before a release is the ability that release fires, and after it the one that comes
// next. Comparing the two over 24 rounds shows that wind is never followed by wind, while the
// count shows that it still turns up.
TEST(BattleAxe, WindNeverComesTwiceInARow) {
    AxeRig rig(DoubleAxe::kWind);
    int winds = 0, fired = 0;
    for (int round = 0; round < 24; ++round) {
        int before = rig.axe->PowerChoice;
        rig.release(*rig.axe, {1, 0});
        ++fired;
        EXPECT_FALSE(before == DoubleAxe::kWind && rig.axe->PowerChoice == DoubleAxe::kWind);
        winds += before == DoubleAxe::kWind;
        // Wait out the cooldown (a thrown axe is brought back by hand).
        while (rig.axe->Cooldown > 0 || rig.axe->Throw) {
            if (rig.axe->Throw) rig.headBody()->setPosition(rig.hand->position().xy());
            rig.ticks(1);
        }
    }
    EXPECT_GE(winds, 3);
    EXPECT_EQ(fired, 24);
}

TEST(BattleAxe, RageSwingsBackThenForwardAndPunchesTwentyTwoTicksLater) {
    AxeRig rig(DoubleAxe::kRage);
    sf::GameObject* punch = rig.axe->axePunch.get();
    ASSERT_NE(punch, nullptr);
    rig.tickTo(*rig.axe, 101);
    // The steps of release are written out here, so that the ticks after letting go can be watched
    // one by one and the tick in which the rage begins can be noted.
    rig.stick(Vec2{0, 1});
    rig.ticks(3);
    rig.stick(std::nullopt);
    int released = -1;
    for (int t = 0; t < 40; ++t) {
        rig.ticks(1);
        // Keeps only the first tick in which the rage is seen; -1 means not yet. The punch must
        // appear 22 ticks after that one, well within the loop's 40.
        if (released < 0 && rig.axe->rage) released = t;
        if (punch->activeSelf()) {
            EXPECT_EQ(t - released, 22);
            break;
        }
    }
    EXPECT_TRUE(punch->activeSelf());
    EXPECT_FALSE(rig.axe->rage);
    // An assertion, because the next line reads the last sound played and there must be one.
    ASSERT_GE(rig.played("axe_punch"), 1);
    EXPECT_FLOAT_EQ(rig.sounds().played.back().volume, 0.6f);
    EXPECT_EQ(rig.axe->Cooldown, 128);
}

TEST(BattleAxe, WindRisesFromTheFiftySixthTickAndStopsAtTheTwoHundredFortieth) {
    AxeRig rig(DoubleAxe::kWind);
    sf::AreaField* wind = rig.axe->WindParam.get();
    ASSERT_NE(wind, nullptr);
    rig.release(*rig.axe, {1, 0});
    ASSERT_TRUE(rig.axe->Wind);
    EXPECT_TRUE(rig.axe->Vent->activeSelf());
    int after = 0;  // ticks since the release tick
    // The force has to stay at zero for as long as the cooldown is above 195. That takes 55 ticks,
    // so the single tick after the loop is the 56th, where the wind starts at -41/7, about -5.86.
    while (rig.axe->Cooldown > 195) {
        rig.ticks(1);
        ++after;
        EXPECT_FLOAT_EQ(wind->forceMagnitude, 0) << after;
    }
    rig.ticks(1);
    ++after;
    EXPECT_EQ(after, 56);
    EXPECT_FLOAT_EQ(wind->forceMagnitude, -41.0f / 7);
    while (rig.axe->Wind) {
        rig.ticks(1);
        ++after;
    }
    // Counted from the release tick, like the start at 56, so the wind blows for 184 ticks in
    // between.
    EXPECT_EQ(after, 240);
    EXPECT_FLOAT_EQ(wind->forceMagnitude, 0);
}

TEST(BattleAxe, ThrownAxeThatNeverComesBackKeepsItsCooldown) {
    AxeRig rig(DoubleAxe::kThrow);
    rig.release(*rig.axe, {1, 0});
    ASSERT_TRUE(rig.axe->Throw);
    EXPECT_EQ(rig.axe->Cooldown, 50);
    EXPECT_FALSE(rig.axe->jointArme->enabled());
    EXPECT_TRUE(rig.head->get<teleportable>()->enabled());
    for (int t = 0; t < 150; ++t) {
        // Pinned far from the hand before each tick. The axe is called back, as Return shows, but
        // it can never arrive, so it stays thrown and its cooldown stays at 50.
        rig.headBody()->setPosition({30, 30});
        rig.ticks(1);
    }
    EXPECT_TRUE(rig.axe->Return);
    EXPECT_TRUE(rig.axe->Throw);
    EXPECT_EQ(rig.axe->Cooldown, 50);
    rig.stick(Vec2{1, 0});  // nothing can be armed
    rig.ticks(3);
    rig.stick(std::nullopt);
    rig.ticks(2);
    EXPECT_FALSE(rig.axe->PowerhitReady);
    EXPECT_EQ(rig.played("axe_throw"), 1);
}

TEST(BattleAxe, CaughtAxeComesBackInTheHandAndCoolsDownFromFifty) {
    AxeRig rig(DoubleAxe::kThrow);
    CollisionWeapon* blade = rig.head->get<CollisionWeapon>();
    // The in-hand damage is read from the template before the throw, to check that the catch
    // restores it. In flight it is 0.155 * 37.5, about 5.81.
    float held = blade->DAMAGE;
    rig.release(*rig.axe, {0, 1});
    EXPECT_FLOAT_EQ(blade->DAMAGE, 0.155f * 37.5f);
    int t = 0;
    while (rig.axe->Throw && t < 300) {
        rig.ticks(1);
        ++t;
    }
    ASSERT_LT(t, 300) << "never caught";
    EXPECT_GE(t, 25);  // called back after half a second
    // The catch first switches the head off and brings it back a moment later, so the checks on
    // joint, damage and position have to wait for the two ticks below.
    EXPECT_FALSE(rig.head->activeSelf());
    rig.ticks(2);  // back after 0.02 s
    EXPECT_TRUE(rig.head->activeSelf());
    EXPECT_TRUE(rig.handle->activeSelf());
    EXPECT_TRUE(rig.axe->jointArme->enabled());
    EXPECT_FLOAT_EQ(blade->DAMAGE, held);
    EXPECT_FALSE(rig.head->get<teleportable>()->enabled());
    // In the hand: the handle's grip on the hand, the head at the end of the handle.
    Vec2 grip = rig.hand->transformPoint(rig.axe->jointArme->connectedAnchor);
    EXPECT_LT((rig.handle->position().xy() - grip).magnitude(), 0.05f);
    EXPECT_LT((rig.head->position().xy() - rig.handle->position().xy()).magnitude(), 2.8f);
    // The cooldown waited at 50 during the flight and has only just begun to run, so it is still
    // above 40.
    EXPECT_LE(rig.axe->Cooldown, 50);
    EXPECT_GT(rig.axe->Cooldown, 40);
}

TEST(BattleAxe, ThrownAxeSendsOneShockWaveAtItsFirstContact) {
    AxeRig rig(DoubleAxe::kThrow);
    sf::Collider* wave = rig.axe->electricChocWave.get();
    sf::GameObject* look = rig.axe->ElectricWaveEffect.get();
    sf::GameObject* wall = rig.object("Wall", {9, 9});
    wall->setLayer(10);
    rig.axe->ContactBegin(ThrownRig::contact(wall));  // held: nothing
    EXPECT_FALSE(wave->enabled());
    rig.release(*rig.axe, {1, 0});
    // The same call that did nothing in the hand now switches on both the wave's collider and its
    // look, because the axe is thrown.
    rig.axe->ContactBegin(ThrownRig::contact(wall));
    EXPECT_TRUE(wave->enabled());
    EXPECT_TRUE(look->activeSelf());
    // The handle's contact follows the same rule: one wave while the look shows.
    rig.handle->get<macheElec>()->ContactBegin(ThrownRig::contact(wall));
    EXPECT_TRUE(wave->enabled());
    // Back in the hand, the wave goes.
    while (rig.axe->Throw)
        rig.headBody()->setPosition(rig.hand->position().xy()), rig.ticks(1);
    rig.ticks(2);
    EXPECT_FALSE(wave->enabled());
}

// --- shuriken ---

TEST(Shuriken, ThreeStarsThenTheDashOnTheFourthReleaseWhateverTheAim) {
    TemplateRig rig("weapon_shuriken");
    auto* w = rig.weaponRoot->get<Shuriken>();
    sf::GameObject* star = w->Montagne.get();
    sf::Sprite* sign = w->marker.get();
    sf::GameObject* flame = w->FireCooldownIndic.get();
    sf::Sprite* headSprite = rig.head->get<sf::Sprite>();
    const Vec2 aims[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("release " + std::to_string(n + 1));
        // Checked only once cooled down, because the star's sign is switched off while a throw is
        // cooling.
        while (w->Cooldown > 0)
            rig.ticks(1);
        EXPECT_EQ(sign->enabled, n != 3);        // the star's sign while stars remain
        EXPECT_EQ(flame->activeSelf(), n == 3);  // the dash's flame after the third
        rig.release(*w, aims[n]);
        if (n == 3) {
            EXPECT_EQ(w->NumberShuriken, 0);
            EXPECT_EQ(w->Cooldown, 125);
            // For the dash the handling force is twenty times its normal 700, that is 14000. It
            // must drop back to 700 when the dash ends.
            EXPECT_FLOAT_EQ(w->maniment, 700 * 20);
            EXPECT_FLOAT_EQ(headSprite->color.a, 0);
            EXPECT_EQ(rig.head->layer(), 20);
            EXPECT_EQ(rig.weaponRoot->layer(), 9);  // the shuriken keeps its layer
            EXPECT_FALSE(rig.weaponRoot->get<sf::Collider>()->enabled());
            EXPECT_EQ(rig.played("shuriken_dash"), 1);
            // Back in sight in the tick the dash's count reaches 2.
            while (w->FireCooldown > 3) {
                rig.ticks(1);
                EXPECT_FLOAT_EQ(headSprite->color.a, 0);
            }
            rig.ticks(1);
            EXPECT_EQ(w->FireCooldown, 2);
            EXPECT_FLOAT_EQ(headSprite->color.a, 1);
            EXPECT_EQ(rig.head->layer(), 8);
            EXPECT_TRUE(rig.weaponRoot->get<sf::Collider>()->enabled());
            EXPECT_FLOAT_EQ(w->maniment, 700);
        } else {
            EXPECT_EQ(w->NumberShuriken, n == 4 ? 1 : n + 1);
            EXPECT_EQ(w->Cooldown, 46);
            EXPECT_TRUE(star->activeSelf());
            EXPECT_FALSE(sign->enabled);
        }
    }
    // Five releases, of which the fourth was the dash, leave four throws.
    EXPECT_EQ(rig.played("shuriken_throw"), 4);
}

// --- grapple ---

struct GrappleRig : TemplateRig {
    grappin* hook;
    sf::GameObject* held;
    GrappleRig() : TemplateRig("weapon_grapple") {
        held = weaponRoot;
        hook = held->findChild("Grappin1")->get<grappin>();
    }
    sf::RigidBody* body() { return hook->owner()->get<sf::RigidBody>(); }
    // A bare object with layer and tag but no body or collider, so the hook meets it only through
    // the contact a test hands over.
    sf::GameObject* thing(const char* name, int layer, const char* tag) {
        sf::GameObject* o = object(name, {6, 6});
        o->setLayer(layer);
        o->tag = tag;
        return o;
    }
    bool out() { return !hook->isGrab; }
};

TEST(Grapple, LaunchedOnReleaseAndBackAtOnceWhenItsFlightTimesOut) {
    GrappleRig rig;
    EXPECT_FALSE(rig.hook->owner()->get<sf::Sprite>()->enabled);
    rig.release(*rig.hook, {0, 1});
    ASSERT_TRUE(rig.out());
    EXPECT_TRUE(rig.hook->owner()->get<sf::Sprite>()->enabled);
    EXPECT_FALSE(rig.held->get<sf::Sprite>()->enabled);
    EXPECT_TRUE(rig.hook->filDuGrappin->gameObject().activeSelf());
    EXPECT_EQ(rig.played("grapple_launch"), 1);
    EXPECT_GT(rig.body()->velocity().y, 15);
    int t = 0;
    while (rig.out() && t < 100) {
        // Put back in empty space before each tick, so that only the time limit can end the
        // flight. The release tick and these 59 make 60 ticks in all.
        rig.body()->setPosition({0, 20});  // nothing to catch up there
        rig.ticks(1);
        ++t;
    }
    EXPECT_EQ(t, 59);
    EXPECT_TRUE(rig.held->get<sf::Sprite>()->enabled);
    EXPECT_FALSE(rig.hook->filDuGrappin->gameObject().activeSelf());
    EXPECT_EQ(rig.body()->constraints(), sf::Constraints::FreezeAll);
    EXPECT_EQ(rig.hook->owner()->layer(), 18);  // the hook in the hand is on the special layer
}

TEST(Grapple, AReleaseWhileTheHookIsOutDoesNothing) {
    GrappleRig rig;
    rig.release(*rig.hook, {1, 0});
    ASSERT_TRUE(rig.out());
    int timeGrab = rig.hook->timeGrab;
    rig.release(*rig.hook, {0, 1});
    EXPECT_EQ(rig.played("grapple_launch"), 1);
    // The weapon was armed long ago, so the second release waits for nothing and takes just its
    // four ticks, which is what the flight counter has lost.
    EXPECT_EQ(rig.hook->timeGrab, timeGrab - 4);  // the flight goes on, not restarted
    // Brings the hook home directly instead of waiting for the flight to end, to show that being
    // out was all that blocked the launch.
    rig.hook->RecuperGrappin();
    rig.release(*rig.hook, {0, 1});  // back in the hand: it can be launched again
    EXPECT_EQ(rig.played("grapple_launch"), 2);
}

struct GripCase {
    const char* what;
    int layer;
    const char* tag;
    bool lethal;
    int drawBack;   // ticks from the catch to the draw-back; 0: no catch
    bool recovers;  // back in the hand at once
};

// The round-end zone has the same layer and tag as the ground and differs only in the endgame
// behaviour the test adds; the hook neither catches on it nor comes back. The laser wall has a
// draw-back of 40 but also recovers, so it is expected to end without a contact.
const GripCase kGrips[] = {
    {"a wall", 10, "mur", false, 40, false},
    {"the ground", 10, "sol", false, 40, false},
    {"a weapon", 12, "arme", false, 20, false},
    {"the other fighter", 11, "membre", false, 40, false},
    {"a laser wall", 16, "", false, 40, true},
    {"a gadget on layer 13", 13, "sol", false, 0, true},
    {"a round-end zone", 10, "sol", true, 0, false},
    {"something untagged", 0, "", false, 0, true},
};

TEST(Grapple, CatchesOnSurfacesWeaponsAndFightersButNotOnRoundEndZones) {
    for (const GripCase& c : kGrips) {
        SCOPED_TRACE(c.what);
        GrappleRig rig;
        rig.release(*rig.hook, {1, 0});
        sf::GameObject* o = rig.thing("Other", c.layer, c.tag);
        if (c.lethal) rig.world().addBehaviour<endgame>(o);
        rig.hook->ContactBegin(ThrownRig::contact(o));
        EXPECT_EQ(rig.hook->Contact, c.drawBack > 0 && !c.recovers);
        EXPECT_EQ(rig.out(), !c.recovers);
        // Draw-back only exists for a hook that has caught, so the other rows are done here.
        if (!rig.hook->Contact) continue;
        EXPECT_EQ(rig.hook->owner()->layer(), 9);  // back on the weapon layer
        EXPECT_FLOAT_EQ(rig.body()->gravityScale(), 0);
        EXPECT_EQ(rig.hook->timeReturnGrab, c.drawBack);
        rig.body()->setVelocity({0, 0});
        rig.body()->setPosition({12, 3});
        // The hand is held where it is: hauled, it would reach the hook first.
        auto tick = [&] {
            rig.hand->setPosition({0, 3.1f, 0});
            rig.ticks(1);
        };
        // The hook must wait for all ticks but the last. With a draw-back of 20, for a weapon,
        // ticks 1 to 19 show no return and the tick after the loop is the 20th.
        for (int t = 1; t < c.drawBack; ++t) {
            tick();
            EXPECT_FALSE(rig.hook->BGrabReturn) << t;
        }
        tick();
        EXPECT_TRUE(rig.hook->BGrabReturn);
    }
}

// In the hand the hook sits on the special layer, which meets no loose object (mines, falling
// blocks): a flight after the first must still catch on a block in its way.
TEST(Grapple, EveryFlightCatchesOnALooseBlockInItsWay) {
    GrappleRig rig;
    rig.release(*rig.hook, {0, 1});  // a first flight that catches nothing
    // Longer than the 60 ticks a flight lasts, so the hook is surely home and on its in-hand layer
    // before the second launch.
    rig.ticks(70);
    ASSERT_FALSE(rig.out());
    ASSERT_EQ(rig.hook->owner()->layer(), 18);
    sf::GameObject* block = rig.object("Block", {5, 3.1f});
    block->setLayer(0);
    block->tag = "sol";
    rig.world().addComponent<sf::RigidBody>(block)->setType(sf::BodyType::Static);
    // Centred at the hand's height of 3.1 and 6 tall, the block covers heights 0.1 to 6.1, so a
    // level shot cannot miss it. Here a real collision has to make the contact, unlike in the
    // tests that call ContactBegin.
    rig.world().addComponent<sf::BoxCollider>(block)->setSize({0.4f, 6});
    rig.release(*rig.hook, {1, 0});
    for (int t = 0; t < 40 && !rig.hook->Contact; ++t)
        rig.ticks(1);
    EXPECT_TRUE(rig.hook->Contact);
    EXPECT_LT(rig.body()->position().x, 5);
}

TEST(Grapple, ACaughtHookHaulsTheHandUntilTheyMeet) {
    GrappleRig rig;
    auto* hand = rig.hand->get<sf::RigidBody>();
    // The rig's hand is static and could not be hauled, so it is made dynamic here, without
    // gravity so that only the line moves it.
    hand->setType(sf::BodyType::Dynamic);
    hand->setGravityScale(0);
    rig.release(*rig.hook, {1, 0});
    rig.hook->ContactBegin(ThrownRig::contact(rig.thing("Wall", 10, "mur")));
    // At the hand's own height and 8 to its right, so the haul is purely along x and easy to
    // measure.
    rig.body()->setPosition({8, 3.1f});
    rig.body()->setVelocity({0, 0});
    float before = rig.hand->position().x;
    rig.ticks(5);
    EXPECT_GT(rig.hand->position().x, before + 1);  // hauled towards the hook
    int t = 0;
    while (rig.out() && t < 200) {
        rig.ticks(1);
        ++t;
    }
    EXPECT_LT(t, 200);
    EXPECT_FALSE(rig.hook->Contact);
}

// --- whip ---

TEST(Whip, TheTipFollowsAPointFortyStickLengthsOutAndFallsBackWhenLetGo) {
    TemplateRig rig("weapon_whip");
    auto* w = rig.weaponRoot->get<fouet>();
    sf::GameObject* target = w->PositionCible.get();
    ASSERT_NE(target, nullptr);
    EXPECT_GE(w->nbFilCoin, 4);
    rig.stick(Vec2{1, 0});
    rig.ticks(40);
    Vec2 hand = rig.hand->position().xy();
    // The target stands at 0.25 * 40 = 10 to the right of the hand. The tip only lags after it, so
    // it is merely required to be more than 5 out.
    EXPECT_NEAR(target->position().x, hand.x + 0.25f * 40, 1e-3f);  // a full stick is 0.25 long
    EXPECT_NEAR(target->position().y, hand.y, 1e-3f);
    EXPECT_GT(w->rb->position().x, hand.x + 5);  // the lash reaches out
    rig.stick(std::nullopt);
    rig.ticks(120);
    // With the stick let go the target is exactly on the hand, while the tip hangs from its line
    // and only has to be near.
    EXPECT_EQ(target->position().xy(), rig.hand->position().xy());
    EXPECT_LT((w->rb->position() - hand).magnitude(), 4.5f);  // and falls back to the hand
    // The line runs from the handle to the tip.
    const sf::LineStrip* line = w->filDuYoyo.get();
    EXPECT_NEAR((line->points.back().xy() - w->rb->position()).magnitude(), 0, 1e-3f);
}

TEST(Whip, TheCrackStrikesAndParalysesForTwelveTicksThenCoolsDown) {
    TemplateRig rig("weapon_whip");
    auto* w = rig.weaponRoot->get<fouet>();
    CollisionWeapon* tip = w->rb->gameObject().get<CollisionWeapon>();
    float held = tip->DAMAGE;
    sf::Collider* reach = w->CrackZone.get();
    EXPECT_FALSE(reach->enabled());
    rig.tickTo(*w, 101);
    rig.stick(Vec2{0, 1});
    rig.ticks(3);
    rig.stick(std::nullopt);
    // The tip's speed is read between letting go and the tick that acts on it, which is why
    // release is not used here. The difference across that tick is the snap of the crack.
    Vec2 before = w->rb->velocity();
    rig.ticks(1);
    EXPECT_EQ(rig.played("whip_crack"), 1);
    EXPECT_TRUE(reach->enabled());
    // For the crack the tip's damage is 0.3 * 8 = 2.4; the value read from the template beforehand
    // must be back when the crack ends.
    EXPECT_FLOAT_EQ(tip->DAMAGE, 0.3f * 8);
    EXPECT_GT(w->rb->velocity().y, before.y + 15);  // snapped out along the aim
    EXPECT_TRUE(w->CrackFlash->activeSelf());
    EXPECT_EQ(w->Cooldown, 120);
    // The release tick plus these ten make 11, with the zone still on. The next tick is the 12th,
    // and it switches the zone off and restores the damage.
    rig.ticks(10);  // the release tick is the crack's first
    EXPECT_TRUE(reach->enabled());
    rig.ticks(1);
    EXPECT_FALSE(reach->enabled());
    EXPECT_FLOAT_EQ(tip->DAMAGE, held);
    // Cooling: released again, nothing cracks until the cooldown has run out.
    rig.release(*w, {1, 0});
    EXPECT_EQ(rig.played("whip_crack"), 1);
    while (w->Cooldown > 0)
        rig.ticks(1);
    rig.release(*w, {1, 0});
    EXPECT_EQ(rig.played("whip_crack"), 2);
}

// --- thin ground ---

struct FlyerCase {
    const char* weapon;
    // An empty name means that the template's root itself flies.
    const char* flyer;  // the object that flies (from the template's root)
};

const FlyerCase kFlyers[] = {
    {"weapon_boomerang", ""},
    {"weapon_flail", ""},
    {"weapon_battle_axe", "electricAxe1"},
    {"weapon_shuriken", "Etoile"},
    {"weapon_grapple", "Grappin1"},
    {"weapon_whip", "Pointe"},
};

TEST(ThrownWeapons, FlyingPartsDoNotTunnelThroughThinGround) {
    for (const FlyerCase& c : kFlyers) {
        SCOPED_TRACE(c.weapon);
        TemplateRig rig(c.weapon);
        // The rig is weightless; normal gravity is put back here so that the fall is a real one.
        rig.world().physics().setGravity({0, -9.81f});
        sf::GameObject* o = *c.flyer ? rig.weaponRoot->findChild(c.flyer) : rig.weaponRoot;
        if (!o) o = rig.world().find(c.flyer);  // detached at start
        ASSERT_NE(o, nullptr);
        // Let it fly free as it does when thrown: nothing holds it and it collides.
        if (auto* hook = o->get<grappin>()) hook->LanceGrappin();
        // The joint that holds a flyer may sit on the flyer or on the weapon's root, so both are
        // searched. When they are the same object, disabling its joints twice changes nothing.
        for (sf::GameObject* g : {o, rig.weaponRoot})
            for (const auto& comp : g->components())
                if (auto* j = dynamic_cast<sf::Joint*>(comp.get())) j->setEnabled(false);
        auto* body = o->get<sf::RigidBody>();
        ASSERT_NE(body, nullptr);
        o->setActive(true);
        // A part at rest may be frozen, as the grapple's hook is in the hand, and would then not
        // fall at all.
        body->setConstraints(sf::Constraints::None);
        sf::GameObject* floor = rig.object("Sol", {30, -20});
        floor->setLayer(10);
        floor->tag = "sol";
        // The floor is 0.1 thick. At a speed of 60 and 50 ticks a second the part moves 1.2 a
        // tick, twelve times that thickness, so checking only its position after each step could
        // miss the floor altogether.
        rig.world().addComponent<sf::BoxCollider>(floor)->setSize({20, 0.1f});
        body->setPosition({30, -18});
        body->setVelocity({0, -60});
        rig.ticks(12);
        // The floor's underside is at -20.05, so a part below -20.2 has passed through it.
        EXPECT_GT(body->position().y, -20.2f) << "went through the floor";
    }
}

// --- the rope look ---

TEST(RopeLine, HangsWhenSlackAndLiesStraightWhenTaut) {
    // The rope is 3 long, so ends 1 apart leave it slack and ends 5 apart pull it taut.
    for (float gap : {1.0f, 5.0f}) {
        SCOPED_TRACE("ends " + std::to_string(gap) + " apart");
        ThrownRig rig;
        sf::GameObject* a = rig.object("A", {0, 0});
        sf::GameObject* b = rig.object("B", {gap, 0});
        sf::GameObject* l = rig.object("Line");
        auto* line = rig.world().addComponent<sf::LineStrip>(l);
        auto* rope = rig.world().addBehaviour<RopeLine>(l);
        rope->from = a;
        rope->to = b;
        rope->length = 3;
        rope->points = 9;
        // Run by frames and not by ticks, long enough for the sag to settle before it is measured.
        rig.frames(120);
        ASSERT_EQ(line->pointCount(), 9);
        EXPECT_EQ(line->points.front().xy(), Vec2(0, 0));
        EXPECT_EQ(line->points.back().xy(), Vec2(gap, 0));
        // Both ends are at height 0, so lowest stays 0 for a straight line and goes negative only
        // if the line sags.
        float lowest = 0, length = 0;
        for (int i = 0; i < 9; ++i) {
            lowest = std::min(lowest, line->points[static_cast<size_t>(i)].y);
            // The first point has no predecessor, so the nine points add up to eight segments.
            if (i)
                length += (line->points[static_cast<size_t>(i)].xy() -
                           line->points[static_cast<size_t>(i - 1)].xy())
                              .magnitude();
        }
        if (gap < 3) {
            EXPECT_LT(lowest, -0.5f);       // it sags
            EXPECT_NEAR(length, 3, 0.15f);  // and keeps its length
        } else {
            EXPECT_GT(lowest, -0.01f);  // straight between the ends
            // Drawn taut, the line is as long as the gap of 5 and not the set length of 3: it
            // still reaches both ends.
            EXPECT_NEAR(length, gap, 0.02f);
        }
    }
}

}  // namespace
}  // namespace game::test
