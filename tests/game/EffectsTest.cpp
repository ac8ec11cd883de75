// Effects that end themselves: timed hiding, bomb fuses, blasts that pause on a fighter,
// follow-up objects and pose resets.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "effects/BombExplosion.hpp"
#include "effects/DestroyInTime.hpp"
#include "effects/Explosion.hpp"
#include "effects/Montagne.hpp"
#include "effects/TimedEffects.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace game::test {
namespace {

using sf::Vec2;
using sf::Vec3;

// Counts how often its object is shown.
struct ShowCounter : sf::Behaviour {
    int shown = 0;
    void OnEnable() override { ++shown; }
    static void Describe(sf::TypeBuilder<ShowCounter>&) {}
};

// Shared ground for the effect tests: no gravity, so bodies stay where a test puts them, and a
// sound player on an object named "SoundEffect". ShowCounter is registered here, before followUp()
// adds it to an object.
struct FxRig : Sandbox {
    FxRig() {
        sf::Types().add<ShowCounter>("ShowCounter");
        world().physics().setGravity({0, 0});
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
    }
    ShowCounter* followUp(const char* name) {
        sf::GameObject* o = object(name, {40, 40});
        auto* c = world().addBehaviour<ShowCounter>(o);
        o->setActive(false);
        // Cleared last, because setting up an object that starts out active may already count as a
        // showing; tests then count from 0.
        c->shown = 0;
        return c;
    }
    static sf::Contact with(sf::GameObject* other) {
        sf::Contact c;
        c.other = other;
        return c;
    }
    // Ticks until `done` holds; the number of ticks it took (0: it already held), -1 if never.
    int ticksUntil(const std::function<bool()>& done, int limit = 2000) {
        // The condition is tested before each tick, so the result is the number of ticks that had
        // run when it first held. After `limit` ticks it is tested one last time.
        for (int t = 0; t <= limit; ++t) {
            if (done()) return t;
            ticks(1);
        }
        return -1;
    }
};

// The object is shown for timeToDesactive minus timeSet ticks, but for one tick at least: 3 with a
// time of -5 gives 8, and 0 with a time of 0 gives 1. An owner can thus lengthen a single showing
// by writing a negative time.
struct LifeCase {
    int timeToDesactive;
    int timeSet;  // written by the owner right after showing
    int ticksShown;
};

TEST(Effects, DestroyInTimeHidesAfterItsTicks) {
    for (LifeCase c :
         {LifeCase{1, 0, 1}, LifeCase{0, 0, 1}, LifeCase{3, 0, 3}, LifeCase{3, -5, 8}}) {
        SCOPED_TRACE(std::to_string(c.timeToDesactive) + " ticks, time " +
                     std::to_string(c.timeSet));
        FxRig rig;
        sf::GameObject* o = rig.object("Smoke");
        auto* d = rig.world().addBehaviour<DestroyInTime>(o);
        // A long life keeps the object from hiding itself during the two warm-up ticks; the life
        // under test is set below while it is hidden.
        d->timeToDesactive = 1000;
        rig.ticks(2);
        for (int showing = 0; showing < 2; ++showing) {  // and again when reused
            o->setActive(false);
            d->timeToDesactive = c.timeToDesactive;
            // A leftover value that showing must wipe. If it survived, 77 would be past every life
            // in the table and the object would hide too early.
            d->time = 77;
            o->setActive(true);
            EXPECT_EQ(d->time, 0);
            // Must come after the showing, which resets the time to 0 and would wipe an earlier
            // value.
            d->time = c.timeSet;
            EXPECT_EQ(rig.ticksUntil([&] { return !o->activeSelf(); }), c.ticksShown);
            EXPECT_EQ(d->time, 0);
        }
    }
}

struct FuseCase {
    const char* what;
    int knockAfter;  // ticks of fuse burnt before the knock; -1: never knocked
    int layer;
    const char* tag;
    bool mega;
    int goesOffIn;  // tick of the fuse in which it goes off
};

// A knock triples the fuse already burnt, out of 30 ticks. After 10 ticks it jumps to 30 and the
// bomb goes off in the next tick, the 11th; after 5 it jumps to 15 and the other 15 ticks end at
// 20; before the first tick, three times 0 changes nothing. The ground is ignored only when layer
// 10 and the tag "sol" come together, and a mega bomb ignores the knock altogether.
const FuseCase kFuses[] = {
    {"left alone", -1, 0, "", false, 30},
    {"knocked before its first tick", 0, 0, "", false, 30},
    {"knocked after a third of its fuse", 10, 0, "", false, 11},
    {"knocked after a sixth", 5, 0, "", false, 20},
    {"lying on the ground", 10, 10, "sol", false, 30},
    {"hitting a wall of the arena", 10, 10, "mur", false, 11},
    {"ground-tagged object elsewhere", 10, 0, "sol", false, 11},
    {"mega bomb", 10, 0, "", true, 30},
};

struct BombRig : FxRig {
    sf::GameObject* bomb;
    BombExplosion* fuse;
    sf::GameObject *blast, *smoke, *other;
    explicit BombRig(bool mega) {
        bomb = object("Bomb", {2, 3});
        // The bomb is hidden while it is put together and shown as the last step, so that its
        // first showing finds the blast, the smoke and the fuse length already set.
        bomb->setActive(false);
        world().addComponent<sf::Sprite>(bomb);
        world().addComponent<sf::RigidBody>(bomb);
        world().addComponent<sf::CircleCollider>(bomb);
        // Placed away from the bomb on purpose: the blast's local position starts at (3, 2), so
        // finding it at zero later proves that the bomb moved it.
        blast = object("Blast", {5, 5}, bomb);
        world().addBehaviour<DestroyInTime>(blast)->timeToDesactive = 4;
        blast->setActive(false);
        smoke = object("Smoke", {}, bomb);
        smoke->setActive(false);
        fuse = world().addBehaviour<BombExplosion>(bomb);
        fuse->Explosion = blast;
        fuse->Fumer = smoke;
        fuse->timeToDesactive = 30;
        fuse->MegaBomb = mega;
        fuse->PowerAbilityEXPLOSE = clip("zone_hit1");
        other = object("Other", {50, 0});
        bomb->setActive(true);
    }
};

TEST(Effects, BombFuseTriplesWhenKnocked) {
    for (const FuseCase& c : kFuses) {
        SCOPED_TRACE(c.what);
        BombRig rig(c.mega);
        rig.other->setLayer(c.layer);
        rig.other->tag = c.tag;
        if (c.knockAfter >= 0) {
            rig.ticks(c.knockAfter);
            rig.fuse->ContactBegin(FxRig::with(rig.other));
        }
        int rest = rig.ticksUntil([&] { return rig.fuse->explose; });
        // The ticks before the knock count too, and -1 for no knock counts as none: 5 before and
        // 15 after make 20.
        EXPECT_EQ(std::max(c.knockAfter, 0) + rest, c.goesOffIn);
    }
}

TEST(Effects, BombGoesOffThenFreesItselfWhenItsBlastEnds) {
    BombRig rig(false);
    EXPECT_TRUE(rig.smoke->activeSelf());
    rig.ticksUntil([&] { return rig.fuse->explose; });
    EXPECT_EQ(rig.played("zone_hit1"), 1);
    // Only the picture and the collider go off here. The blast is a child of the bomb, so the bomb
    // object itself has to stay active until the blast is over.
    EXPECT_FALSE(rig.bomb->get<sf::Sprite>()->enabled);
    EXPECT_FALSE(rig.bomb->get<sf::CircleCollider>()->enabled());
    EXPECT_EQ(rig.bomb->get<sf::RigidBody>()->constraints(), sf::Constraints::FreezeAll);
    EXPECT_TRUE(rig.blast->activeSelf());
    EXPECT_EQ(rig.blast->localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(rig.smoke->activeSelf());
    EXPECT_TRUE(rig.bomb->activeSelf());
    // The blast hides itself after 4 ticks; the bomb stays as long as the blast shows, and
    // follows it by the next tick at the latest.
    int blastShown = rig.ticksUntil([&] {
        // Checked before every tick, so a bomb that vanished under a blast still showing would be
        // caught in the tick it happened.
        EXPECT_TRUE(rig.bomb->activeSelf() || !rig.blast->activeSelf());
        return !rig.blast->activeSelf();
    });
    EXPECT_EQ(blastShown, 4);
    // Zero or one tick are both accepted, as it depends on which of the two updates first whether
    // the bomb notices the blast's end in the same tick.
    EXPECT_LE(rig.ticksUntil([&] { return !rig.bomb->activeSelf(); }), 1);
    EXPECT_EQ(rig.played("zone_hit1"), 1);
    // Shown again, it is a fresh bomb.
    rig.bomb->setActive(true);
    EXPECT_FALSE(rig.fuse->explose);
    EXPECT_EQ(rig.fuse->time, 0);
    EXPECT_TRUE(rig.bomb->get<sf::Sprite>()->enabled);
    EXPECT_TRUE(rig.bomb->get<sf::CircleCollider>()->enabled());
    EXPECT_TRUE(rig.smoke->activeSelf());
}

// A bomb that counts down in seconds, with its blast and display as separate objects instead of
// children. The timer is given the blast, the display and the sound but not the banner, which it
// has to find for itself.
struct TimeBombRig : FxRig {
    sf::GameObject* bomb;
    TimeBomb* timer;
    sf::GameObject *blast, *display;
    sf::Sprite* banner;
    TimeBombRig() {
        banner = world().addComponent<sf::Sprite>(object("EndMessage"));
        banner->enabled = false;
        bomb = object("Time bomb");
        world().addComponent<sf::Sprite>(bomb);
        world().addComponent<sf::RigidBody>(bomb);
        blast = object("Blast");
        blast->setActive(false);
        display = object("Display");
        world().addComponent<sf::TextLabel>(display);
        timer = world().addBehaviour<TimeBomb>(bomb);
        timer->Explosion = blast;
        timer->TimeBombe = display;
        timer->PowerAbility = clip("zone_hit2");
    }
};

TEST(Effects, TimeBombCountsSecondsAndGoesOff) {
    TimeBombRig rig;
    rig.frames(1);
    int start = rig.timer->timeToActivate;
    EXPECT_GE(start, 25);
    EXPECT_LE(start, 29);
    // One frame has already run, so the clock is set back by a frame to get the moment the bomb
    // began.
    float t0 = rig.world().clock().gameSeconds() - 1.0f / 60;
    rig.frames(6);  // 0.1 s: the first step of the count
    EXPECT_EQ(rig.display->get<sf::TextLabel>()->text, std::to_string(start - 1));
    while (!rig.timer->explosion)
        rig.frames(1);
    // The first step comes after 0.1 s and the rest at one a second. From 25, the display reaches
    // 0 after 24.1 s and the next step sets the bomb off at 25.1 s. One frame of slack covers the
    // rounding to whole frames.
    EXPECT_NEAR(rig.world().clock().gameSeconds() - t0, 0.1f + static_cast<float>(start),
                1.0f / 60 + 1e-4f);
    EXPECT_TRUE(rig.blast->activeSelf());
    EXPECT_EQ(rig.played("zone_hit2"), 1);
    rig.frames(200);  // the repeating call keeps coming and does nothing more
    EXPECT_EQ(rig.played("zone_hit2"), 1);
}

TEST(Effects, TimeBombGoesSilentWhileTheEndBannerShows) {
    for (bool bannerShown : {false, true}) {
        SCOPED_TRACE(bannerShown ? "banner shown" : "no banner");
        TimeBombRig rig;
        rig.frames(1);
        rig.banner->enabled = bannerShown;
        // Written after the first frame, so that the bomb's own start value of 25 to 29 does not
        // replace it. Two calls by hand then play the end of the count: 1 becomes 0, and at 0 the
        // bomb goes off.
        rig.timer->timeToActivate = 1;
        rig.timer->Bommbedelay();
        EXPECT_FALSE(rig.timer->explosion);
        EXPECT_EQ(rig.display->get<sf::TextLabel>()->text, "0");
        rig.timer->Bommbedelay();
        EXPECT_TRUE(rig.timer->explosion);
        // With the banner up the bomb still counts as exploded, but shows no blast and plays no
        // sound.
        EXPECT_EQ(rig.blast->activeSelf(), !bannerShown);
        EXPECT_EQ(rig.played("zone_hit2"), bannerShown ? 0 : 1);
        // Either way it stops, clears its display and hides its own picture.
        EXPECT_EQ(rig.bomb->get<sf::RigidBody>()->constraints(), sf::Constraints::FreezeAll);
        EXPECT_EQ(rig.display->get<sf::TextLabel>()->text, "");
        EXPECT_FALSE(rig.bomb->get<sf::Sprite>()->enabled);
    }
}

struct BlastCase {
    bool trigger;
    int layer;
    bool stops;
};

// Layers 8 and 11 stop the blast by overlap and by contact alike, while layer 20 stops it by
// overlap only. Layers 10 and 9 stand for things that do not stop it.
const BlastCase kBlasts[] = {
    {true, 8, true},   {true, 11, true},   {true, 20, true},  {false, 8, true},
    {false, 11, true}, {false, 20, false}, {true, 10, false}, {false, 9, false},
};

TEST(Effects, BlastPausesOnceOnTheFirstFighterPartItMeets) {
    for (const BlastCase& c : kBlasts) {
        SCOPED_TRACE(std::string(c.trigger ? "overlap" : "contact") + " on " +
                     std::to_string(c.layer));
        FxRig rig;
        sf::GameObject* o = rig.object("Blast");
        auto* e = rig.world().addBehaviour<explosion>(o);
        e->taille = 1;
        sf::GameObject* part = rig.object("Part");
        part->setLayer(c.layer);
        auto meet = [&] {
            if (c.trigger) {
                sf::Overlap ov;
                ov.other = part;
                e->OverlapBegin(ov);
            } else {
                e->ContactBegin(FxRig::with(part));
            }
        };
        rig.ticks(5);
        EXPECT_FLOAT_EQ(o->localScale().x, 5);  // grows by one per tick from its start size
        meet();
        EXPECT_EQ(e->STOP, c.stops);
        if (!c.stops) {
            rig.ticks(1);
            EXPECT_FLOAT_EQ(o->localScale().x, 6);
            continue;
        }
        // The pause lasts 199 full ticks, and the 200th grows the blast again, from 5 to 6.
        rig.ticks(199);
        EXPECT_FLOAT_EQ(o->localScale().x, 5);
        rig.ticks(1);
        EXPECT_FLOAT_EQ(o->localScale().x, 6);
        meet();  // no later meeting stops it again
        rig.ticks(1);
        EXPECT_FLOAT_EQ(o->localScale().x, 7);
    }
}

TEST(Effects, FollowUpAfterThirtyTicksOrAtTheFirstContact) {
    // 0 stands for no contact. 29 is the last tick before the follow-up would come by itself, so
    // it shows that the two triggers do not both fire.
    for (int touchedIn : {0, 29, 2}) {
        SCOPED_TRACE(touchedIn ? "touched in tick " + std::to_string(touchedIn) : "untouched");
        FxRig rig;
        ShowCounter* next = rig.followUp("Next");
        sf::GameObject* o = rig.object("Shot", {1, 2});
        auto* a = rig.world().addBehaviour<appTimeOrCol>(o);
        a->ObjectApparaitre = &next->gameObject();
        rig.ticks(1);
        // One tick has run before the hook is in place, so the count starts at 1 and the hook
        // first sees tick 2.
        int tick = 1;
        Vec2 at{1, 2};
        rig.world().afterPhysicsStep = [&] {
            ++tick;
            // The shot's x is set to the tick number, so the place of the follow-up tells when it
            // appeared. A contact in tick 2 comes after the move and gives x = 2; the timeout in
            // tick 30 comes before it and gives x = 29.
            o->setPosition({static_cast<float>(tick), 2, 0});
            if (tick == touchedIn) a->ContactBegin(FxRig::with(next->owner()));
        };
        rig.ticks(40);
        // The hook refers to local variables of this loop pass, so it is removed before they go
        // out of scope.
        rig.world().afterPhysicsStep = nullptr;
        // Forty ticks run past the 30-tick timeout, so a second showing after an early contact
        // would be counted here.
        EXPECT_EQ(next->shown, 1);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(a->time, 0);
        float spawnedAt = static_cast<float>(touchedIn ? touchedIn : 30);
        // At the contact it is placed where the shot is; after 30 ticks, before this tick's move.
        EXPECT_FLOAT_EQ(next->owner()->position().x, touchedIn ? spawnedAt : spawnedAt - 1);
        EXPECT_FLOAT_EQ(next->owner()->position().y, at.y);
    }
}

TEST(Effects, FollowUpWhenHiddenTakesThePlaceAndTurn) {
    for (bool turn : {true, false}) {
        FxRig rig;
        ShowCounter* next = rig.followUp("Next");
        // A turn of its own, different from the rocket's 45, tells the two cases apart: with
        // RotAdapt the follow-up takes 45, without it it keeps 10. The position is taken over
        // either way.
        next->owner()->setRotation(10);
        sf::GameObject* o = rig.object("Rocket", {3, 4});
        o->setRotation(45);
        auto* a = rig.world().addBehaviour<activeWhenDesactivate>(o);
        a->ObjectActivable = next->owner();
        a->RotAdapt = turn;
        a->sound = true;
        a->SoundEnd = rig.clip("zone_hit3");
        rig.ticks(1);
        o->setActive(false);
        EXPECT_EQ(next->shown, 1);
        EXPECT_EQ(next->owner()->position().xy(), Vec2(3, 4));
        EXPECT_FLOAT_EQ(next->owner()->rotation(), turn ? 45 : 10);
        ASSERT_EQ(rig.played("zone_hit3"), 1);
        EXPECT_FLOAT_EQ(rig.sounds().played.back().volume, 0.3f);
    }
}

TEST(Effects, FollowUpsOfAnUnloadedSceneGoWithIt) {
    // Both orders of creation are tried, because the rocket's hook reaches for the follow-up while
    // the scene is torn down and either of them may go first.
    for (bool followUpFirst : {true, false}) {
        FxRig rig;
        ShowCounter* next = nullptr;
        if (followUpFirst) next = rig.followUp("Next");
        sf::GameObject* o = rig.object("Rocket");
        auto* a = rig.world().addBehaviour<activeWhenDesactivate>(o);
        if (!followUpFirst) next = rig.followUp("Next");
        a->ObjectActivable = next->owner();
        rig.ticks(1);
        rig.world().loadNow("duel");  // every hook of the old scene's objects runs once more
        rig.ticks(2);
        EXPECT_EQ(rig.find("Next"), nullptr);
        EXPECT_EQ(rig.find("Rocket"), nullptr);
        // An object of the newly loaded scene: it proves that the load went through and that the
        // other two are not missing merely because everything is.
        EXPECT_NE(rig.find("Perso"), nullptr);
    }
}

TEST(Effects, PoseResetRestoresTheAuthoredPoseOnlyOnceRecorded) {
    for (bool weapon : {false, true}) {
        FxRig rig;
        sf::GameObject* arm = rig.object("Arm", {10, 0});
        sf::GameObject* part = rig.object("Hand", {11, 2}, arm);
        part->setRotation(30);
        auto* p = rig.world().addBehaviour<InstantI>(part);
        p->weapon = weapon;
        // The pose is recorded in this first tick, which also puts the part on layer 12 for a
        // weapon or 11 otherwise. Moves made before it would become part of the recorded pose.
        rig.ticks(1);
        EXPECT_EQ(part->layer(), weapon ? 12 : 11);
        part->setPosition({-4, -4, 0});
        part->setRotation(80);
        // The hand was 11 - 10 = 1 to the right of the arm and 2 above it. With the arm now at 20,
        // the restored hand stands at x = 21 and not at its old 11.
        arm->setPosition({20, 0, 0});  // the local position is what comes back
        part->setActive(false);
        EXPECT_EQ(part->localPosition(), Vec3(1, 2, 0));
        EXPECT_FLOAT_EQ(part->rotation(), 30);
    }
    // Hidden before its first start: nothing was recorded, nothing moves.
    FxRig rig;
    sf::GameObject* part = rig.object("Hand", {3, 4});
    part->setRotation(15);
    rig.world().addBehaviour<InstantI>(part);
    part->setActive(false);
    EXPECT_EQ(part->position(), Vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(part->rotation(), 15);
}

TEST(Effects, RisingBurstSettlesAtItsSizeAndRestartsFromNothing) {
    FxRig rig;
    sf::GameObject* o = rig.object("Burst");
    auto* m = rig.world().addBehaviour<Montagne>(o);
    m->Maxtaille = 0.5f;
    m->rationGrossi = 4;
    m->rationTaille = 2;
    // Set only after the burst was first shown, so that showing is silent and the single sound
    // counted below belongs to the second one.
    m->HasSound = true;
    m->PowerAbility = rig.clip("zone_hit1");
    rig.ticks(200);
    EXPECT_NEAR(o->localScale().y, 2, 1e-3f);  // Maxtaille x rationGrossi
    EXPECT_NEAR(o->localScale().x, 1, 1e-3f);
    o->setActive(false);
    EXPECT_EQ(o->localScale(), Vec3(0, 0, 0));
    o->setActive(true);
    EXPECT_EQ(rig.played("zone_hit1"), 1);  // a sound at each showing
    // The first tick after a showing still leaves the size at zero; the growth can be seen from
    // the second tick on.
    rig.ticks(1);
    EXPECT_EQ(o->localScale(), Vec3(0, 0, 0));
    rig.ticks(1);
    EXPECT_NEAR(o->localScale().y, 0.5f, 1e-6f);
}

// Each contact starts a delay of its own, six frames long. The first contact, after frame 1, hides
// the arrow in frame 7. The second, after frame 4, falls due in frame 10 and hides the arrow again
// although it was shown anew in between.
TEST(Effects, HitHidesAfterItsDelayOncePerContact) {
    FxRig rig;
    sf::GameObject* o = rig.object("Arrow");
    auto* d = rig.world().addBehaviour<DestroyOnHit>(o);
    rig.frames(1);
    d->ContactBegin(FxRig::with(o));
    rig.frames(3);
    d->ContactBegin(FxRig::with(o));
    rig.frames(2);
    EXPECT_TRUE(o->activeSelf());
    rig.frames(1);  // 0.1 s after the first contact
    EXPECT_FALSE(o->activeSelf());
    o->setActive(true);
    rig.frames(3);  // 0.1 s after the second one, even though it was hidden meanwhile
    EXPECT_FALSE(o->activeSelf());
}

TEST(Effects, GrowingCircleAndSwitchesResetWhenShown) {
    FxRig rig;
    sf::GameObject* o = rig.object("Shock");
    // Hidden before the behaviours are added, so that the showing below is the first one to see
    // their sizes and targets.
    o->setActive(false);
    auto* g = rig.world().addBehaviour<explosionHitBox>(o);
    g->tailleFixe = 2;
    g->Inc = 0.5f;
    sf::GameObject* push = rig.object("Push");
    push->setActive(false);
    sf::GameObject* flash = rig.object("Flash");
    flash->setActive(false);
    rig.world().addBehaviour<explsionActiveKnockBack>(o)->KnockBack = push;
    rig.world().addBehaviour<BombEffector>(o)->Effet = flash;
    o->setActive(true);
    EXPECT_TRUE(push->activeSelf());
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FLOAT_EQ(o->localScale().x, 2);
    rig.ticks(3);
    EXPECT_FLOAT_EQ(o->localScale().x, 3);  // 2, 2.5, 3
    // The size is applied first and raised afterwards, so the stored value is one step of 0.5
    // ahead of the visible scale.
    EXPECT_FLOAT_EQ(g->taille, 3.5f);
    o->setActive(false);
    EXPECT_FLOAT_EQ(o->localScale().x, 2);
    EXPECT_TRUE(push->activeSelf());  // the shown objects end themselves
}

TEST(Effects, BurstDropsWhereItsCarrierMeetsTheArena) {
    // Only layer 10 makes the carrier drop its burst; layer 8 must leave all three objects as they
    // were.
    for (int layer : {10, 8}) {
        SCOPED_TRACE(layer);
        FxRig rig;
        sf::GameObject* burst = rig.object("Montagne");
        burst->setRotation(30);
        burst->setActive(false);
        sf::GameObject* body = rig.object("Collision");
        body->setActive(false);
        sf::GameObject* o = rig.object("Carrier", {4, -2});
        auto* app = rig.world().addBehaviour<MontagneApp>(o);
        app->Montagne_ = burst;
        app->MontagneCollision = body;
        sf::GameObject* ground = rig.object("Ground");
        ground->setLayer(layer);
        sf::Overlap ov;
        ov.other = ground;
        app->OverlapBegin(ov);
        bool drops = layer == 10;
        EXPECT_EQ(burst->activeSelf(), drops);
        EXPECT_EQ(body->activeSelf(), drops);
        // The carrier hides itself in the same call that shows the burst and its collision body.
        EXPECT_EQ(o->activeSelf(), !drops);
        if (drops) {
            EXPECT_EQ(burst->position().xy(), Vec2(4, -2));
            EXPECT_EQ(body->position().xy(), Vec2(4, -2));
            // The body started without a turn, so the 30 degrees can only come from the burst.
            EXPECT_FLOAT_EQ(body->rotation(), 30);
        }
    }
}

}  // namespace
}  // namespace game::test
