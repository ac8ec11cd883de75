// Arena pieces on small fixtures: timetables, the station's lamps and zones, crumbling blocks,
// swings, the pull back on screen, drop pools, backdrop layers and the decorative pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "GameFixture.hpp"
#include "arenas/Chutebloc.hpp"
#include "arenas/CopieSprite.hpp"
#include "arenas/Createrrain.hpp"
#include "arenas/FramePers.hpp"
#include "arenas/GareManager.hpp"
#include "arenas/Makeview.hpp"
#include "arenas/MovibleObject.hpp"
#include "arenas/Parralax.hpp"
#include "arenas/ParralaxTree.hpp"
#include "arenas/Plate.hpp"
#include "arenas/Regroup.hpp"
#include "arenas/RotationCycle.hpp"
#include "arenas/Suiveur.hpp"
#include "arenas/TextureChange.hpp"
#include "arenas/WaveModulation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"

namespace game::test {
namespace {

using sf::Color;
using sf::Vec2;
using sf::Vec3;

// World gravity is zero, so a piece moves only through its own behaviour; tests that need weight
// set gravity again. The seed makes random draws repeatable.
struct PieceRig : Sandbox {
    explicit PieceRig(uint64_t seed = 1) : Sandbox(seed) { world().physics().setGravity({0, 0}); }
    // An object whose behaviour is configured before its hooks run.
    template <class B>
    B* piece(const char* name, Vec2 pos, const std::function<void(B&)>& configure = {},
             sf::GameObject* parent = nullptr) {
        // The object is inactive while the behaviour is added, so its hooks wait for
        // setActive(true). The configure callback may already use the behaviour's object, to scale
        // it or to hang children under it.
        sf::GameObject* o = object(name, pos, parent);
        o->setActive(false);
        auto* b = world().addBehaviour<B>(o);
        if (configure) configure(*b);
        o->setActive(true);
        return b;
    }
    // The size is half the height of the view: at 5 the camera at the origin sees y from -5 to 5.
    sf::Camera* camera(Vec2 pos, float size) {
        sf::GameObject* o = object("Main Camera", pos);
        auto* c = world().addComponent<sf::Camera>(o);
        c->viewSize = size;
        return c;
    }
    Vec2 at(sf::Behaviour* b) { return b->gameObject().position().xy(); }
};

void ExpectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

// --- shuttles -------------------------------------------------------------------------------

struct TimetableCase {
    // All three are counted in ticks, not seconds.
    int pause, leg1, leg2;
    // One tick after the pause, but not before tick 2: a pause of 5 gives 6, while pauses of 1 and
    // 0 both give 2.
    int firstMoveTick;  // counted from the enable
};

TEST(ArenaPieces, ShuttleKeepsItsTimetableAndRestartsOnEnable) {
    for (TimetableCase c :
         {TimetableCase{1, 3, 2, 2}, TimetableCase{0, 1, 1, 2}, TimetableCase{5, 10, 10, 6}}) {
        SCOPED_TRACE("pause " + std::to_string(c.pause));
        PieceRig rig;
        // A speed of 50 units a second over a 0.02 s tick is exactly one unit per tick, so
        // distances below equal tick counts. With legs of 3 and 2 the shuttle ends 3 to the right
        // and 2 down.
        MovibleObject* m = rig.piece<MovibleObject>("Shuttle", {0, 0}, [&](MovibleObject& s) {
            s.Moove1 = {50, 0};
            s.Moove2 = {0, -50};
            s.time1Max = c.leg1;
            s.time2Max = c.leg2;
            s.timePauseMax = c.pause;
        });
        for (int pass = 0; pass < 2; ++pass) {  // the second time after a disable and enable
            Vec2 start = rig.at(m);
            int first = 0;
            // Runs one tick past the expected one, so a late start is reported as a wrong number,
            // and stops at the first movement, so that no further tick of the leg is used up.
            for (int t = 1; t <= c.firstMoveTick + 1 && !first; ++t) {
                rig.ticks(1);
                if (rig.at(m) != start) first = t;
            }
            EXPECT_EQ(first, c.firstMoveTick);
            // The tick that ended the loop was already the first of leg one, hence the minus one:
            // legs of 3 and 2 need 4 more ticks.
            rig.ticks(c.leg1 + c.leg2 - 1);
            EXPECT_EQ(m->state, 3);
            ExpectNear(rig.at(m), start + Vec2{c.leg1 * 1.0f, -c.leg2 * 1.0f});
            // Moved back while disabled, so the next pass begins from the origin and the enable
            // has to restart the whole timetable from its pause.
            m->gameObject().setActive(false);
            m->gameObject().setPosition({0, 0, 0});
            m->gameObject().setActive(true);
        }
    }
}

TEST(ArenaPieces, ShuttleMovesAlongItsOwnAxesAndCarriesWhatStandsOnIt) {
    PieceRig rig;
    rig.world().physics().setGravity({0, -9.81f});
    // A kinematic deck turned a quarter turn: its first leg along its own x goes up the world.
    sf::GameObject* deck = rig.object("Deck", {0, 0});
    // Body type, collider, speed and the quarter turn are all set before the deck first becomes
    // active.
    deck->setActive(false);
    auto* body = rig.world().addComponent<sf::RigidBody>(deck);
    body->bodyType = sf::BodyType::Kinematic;
    rig.world().addComponent<sf::BoxCollider>(deck)->size = {1, 8};
    auto* m = rig.world().addBehaviour<MovibleObject>(deck);
    m->Moove1 = {2, 0};
    m->time1Max = 50;
    m->timePauseMax = 1;
    deck->setRotation(90);
    deck->setActive(true);
    // 20 ticks are 0.4 s, at most 0.8 units at speed 2; the bound of 0.3 leaves room for the pause
    // and the start.
    rig.ticks(20);
    EXPECT_GT(rig.at(m).y, 0.3f);
    EXPECT_NEAR(rig.at(m).x, 0, 1e-3f);

    // A crate resting on a flat deck that slides sideways goes along with it.
    PieceRig flat;
    flat.world().physics().setGravity({0, -9.81f});
    sf::GameObject* d2 = flat.object("Deck", {0, 0});
    d2->setActive(false);
    auto* b2 = flat.world().addComponent<sf::RigidBody>(d2);
    b2->bodyType = sf::BodyType::Kinematic;
    flat.world().addComponent<sf::BoxCollider>(d2)->size = {10, 1};
    auto* s2 = flat.world().addBehaviour<MovibleObject>(d2);
    s2->Moove1 = {3, 0};
    s2->time1Max = 1000;
    s2->timePauseMax = 60;
    d2->setActive(true);
    // The crate's underside starts at 0.55 and the deck's top is at 0.5, so it drops a small gap
    // and settles during the 60-tick pause.
    sf::GameObject* crate = flat.object("Crate", {0, 1.05f});
    flat.world().addComponent<sf::RigidBody>(crate);
    flat.world().addComponent<sf::BoxCollider>(crate)->size = {1, 1};
    // Two seconds at 3 units a second carry the deck about 6 units; a crate that kept up except
    // for the first slip passes 4.5, and one left behind by the deck stays near 0.
    flat.ticks(60 + 100);                  // the pause, then two seconds of sliding
    EXPECT_GT(crate->position().x, 4.5f);  // it slips only while the deck starts
    EXPECT_NEAR(crate->get<sf::RigidBody>()->velocity().x, 3, 0.05f);
}

// --- the station ----------------------------------------------------------------------------

struct LampCase {
    float trainX;
    bool red;
};

// The limit is inclusive and holds on both sides: 80 and -80 light the lamp, 80.01 does not. The
// upper train stays at -300 throughout, so its lamp must remain green whatever the lower train
// does.
TEST(ArenaPieces, StationLampTurnsRedWithin80UnitsOfTheStation) {
    for (LampCase c : {LampCase{80, true}, LampCase{-80, true}, LampCase{0, true},
                       LampCase{80.01f, false}, LampCase{-150, false}}) {
        SCOPED_TRACE("train at " + std::to_string(c.trainX));
        PieceRig rig;
        sf::GameObject* upper = rig.object("Train1", {-300, 0});
        sf::GameObject* lower = rig.object("Train2", {c.trainX, 0});
        auto* upperLamp = rig.world().addComponent<sf::Sprite>(rig.object("AlarmeHaut"));
        auto* lowerLamp = rig.world().addComponent<sf::Sprite>(rig.object("AlarmeBas"));
        rig.piece<GareManager>("Gare", {}, [&](GareManager& g) {
            g.Train1 = upper;
            g.Train2 = lower;
            g.AlarmeHaut = &upperLamp->gameObject();
            g.AlarmeBas = &lowerLamp->gameObject();
        });
        rig.frames(1);
        EXPECT_EQ(lowerLamp->color, c.red ? Color(1, 0, 0, 0.3f) : Color(0, 0.2f, 0, 0.3f));
        EXPECT_EQ(upperLamp->color, Color(0, 0.2f, 0, 0.3f));
    }
}

struct ZoneCase {
    int leg1;
    bool shown;
};

TEST(ArenaPieces, StationShowsADangerZoneOnlyWhenAFrameSeesTheLegAt900) {
    // A frame runs after every tick here, so it sees each count; a leg shorter than 900 never
    // has one, a leg of exactly 900 has it right after its pause.
    for (ZoneCase c : {ZoneCase{899, false}, ZoneCase{900, true}, ZoneCase{1500, true}}) {
        SCOPED_TRACE("leg of " + std::to_string(c.leg1));
        PieceRig rig;
        sf::GameObject* zone = rig.object("ZoneDangeBas");
        zone->setActive(false);
        MovibleObject* train = rig.piece<MovibleObject>("Train2", {-200, 0}, [&](MovibleObject& m) {
            m.Moove1 = {1, 0};
            m.time1Max = c.leg1;
            m.time2Max = 10;
            m.timePauseMax = 1;
        });
        // The manager gets the train both as an object and as its shuttle behaviour; the leg's
        // count is read from the latter.
        rig.piece<GareManager>("Gare", {}, [&](GareManager& g) {
            g.Train2 = &train->gameObject();
            g.TainBas = train;
            g.ZoneDangeBas = zone;
        });
        int frame = 0;
        // The cap ends the case in which the zone stays hidden. At 60 frames and 50 ticks a
        // second, 2500 frames are about 2083 ticks, enough for the 899 leg, its pause and the
        // return of 10.
        while (frame < 2500 && !zone->activeSelf()) {
            rig.frames(1);
            ++frame;
        }
        EXPECT_EQ(zone->activeSelf(), c.shown);
        // The loop stops at the first frame that shows the zone, so the count still has the value
        // which that frame saw.
        if (c.leg1 == 900) {
            EXPECT_EQ(train->time1Actual, 900);  // seen right after the pause
        }
    }
}

// --- crumbling and swinging -----------------------------------------------------------------

TEST(ArenaPieces, CrumblingBlockShrinksFromItsFirstContactAndGoesAfter272Ticks) {
    PieceRig rig;
    chutebloc* block = rig.piece<chutebloc>("Bloc", {0, 0});
    rig.ticks(5);
    EXPECT_EQ(block->gameObject().localScale(), Vec3(1, 1, 1));  // intact until touched
    // The hook is called directly with an empty contact, so no second body or collision is needed
    // to start the block.
    block->ContactBegin(sf::Contact{});
    rig.ticks(1);
    // The first tick sets the scale to 5.48 although the block stood at 1, so the shrinking does
    // not start from the scale it had.
    EXPECT_FLOAT_EQ(block->gameObject().localScale().x, 5.48f);
    rig.ticks(99);
    block->ContactBegin(sf::Contact{});  // a second contact changes nothing
    // 1 + 99 ticks have passed since the first contact. Had the second contact restarted the
    // countdown, the block would go at about 372, still under the cap of 400, and the check would
    // report it.
    int gone = 100;
    while (block->gameObject().activeSelf() && gone < 400) {
        rig.ticks(1);
        ++gone;
    }
    EXPECT_EQ(gone, 272);
    EXPECT_LT(block->time, 0.05f);
    EXPECT_GT(block->time, 0.0f);
    block->ContactBegin(sf::Contact{});  // gone: a contact does not start it again
    EXPECT_LT(block->time, 0.05f);
}

TEST(ArenaPieces, SwingTurns75TicksFirstThen150EachWay) {
    PieceRig rig;
    // The enable may reverse the speed by a random draw, so the direction is read back and not
    // assumed to be positive.
    rotationCycle* swing =
        rig.piece<rotationCycle>("Balancier", {0, 0}, [](rotationCycle& r) { r.turnSpeed = 1; });
    float dir = swing->turnSpeed;  // the sign the draw left
    std::vector<int> runs;         // lengths of the runs of turning ticks in one direction
    float last = swing->gameObject().rotation();
    int run = 0;
    float runDir = 0;
    // Each leg gets one extra tick for its turning point, 378 ticks in all.
    for (int t = 0; t < 75 + 1 + 150 + 1 + 150 + 1; ++t) {
        rig.ticks(1);
        float now = swing->gameObject().rotation();
        float d = now - last;
        last = now;
        // A run ends on a still tick or on a change of sign. A still tick belongs to no run, while
        // a tick that reverses at once is counted as the first of the next run.
        if (d == 0 || (runDir != 0 && d * runDir < 0)) {
            if (run) runs.push_back(run);
            run = 0;
            runDir = 0;
            if (d == 0) continue;
        }
        runDir = d;
        ++run;
    }
    // If the swing is still turning when the loop ends, the last run has not been stored yet.
    if (run) runs.push_back(run);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], 75);
    EXPECT_EQ(runs[1], 150);
    EXPECT_EQ(runs[2], 150);
    // At one degree a tick the angle goes 75 out, 150 back and 150 out again: 75 - 150 + 150 = 75.
    // The half-length first leg is what centres the swing on its starting angle.
    EXPECT_NEAR(swing->gameObject().rotation(), 75 * dir, 1e-3f);  // rocks about its start

    // A still swing never moves, and the direction flips for 4 of the 10 draws.
    PieceRig still;
    rotationCycle* s0 = still.piece<rotationCycle>("Balancier", {0, 0});
    still.ticks(400);
    EXPECT_EQ(s0->gameObject().rotation(), 0);
    int flipped = 0, n = 0;
    std::set<int> draws;
    // Each seed makes a separate world with its own draw. The seeds are fixed, so the measured
    // share is the same on every run.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        PieceRig r(seed);
        rotationCycle* s =
            r.piece<rotationCycle>("B", {0, 0}, [](rotationCycle& k) { k.turnSpeed = 1; });
        r.frames(1);
        draws.insert(s->sens);
        flipped += s->sens > 0;
        ++n;
        EXPECT_EQ(s->turnSpeed, s->sens > 0 ? -1.0f : 1.0f);
    }
    // Ten whole numbers from -5 to 4, of which 1, 2, 3 and 4 reverse the swing; 0 does not. That
    // gives the share of 0.4 checked next.
    EXPECT_EQ(draws, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
    EXPECT_NEAR(static_cast<double>(flipped) / n, 0.4, 0.08);
}

// --- the pull back on screen ----------------------------------------------------------------

struct PullCase {
    bool gravity, twoPlayerSurvival;
    bool pulls;
};

// The pull is expected when gravity is off or two-player survival is on; either one is enough.
TEST(ArenaPieces, PullBackActsOnlyOffScreenWithoutGravityOrInTwoPlayerSurvival) {
    for (PullCase c :
         {PullCase{true, false, false}, PullCase{false, false, true}, PullCase{true, true, true}}) {
        SCOPED_TRACE(std::string("gravity ") + (c.gravity ? "on" : "off") +
                     (c.twoPlayerSurvival ? ", two-player survival" : ""));
        PieceRig rig;
        // This is only the game's flag. The rig's physics gravity stays zero even when it is on,
        // which is why the case without a pull can demand a speed of exactly 0.
        rig.state()->Gravity = c.gravity;
        rig.state()->TwoPlayerSurvival = c.twoPlayerSurvival;
        rig.camera({0, 0}, 5);
        sf::GameObject* home = rig.object("Centre", {0, 0});
        sf::GameObject* torso = rig.object("Torse", {0, 0});
        torso->setActive(false);
        auto* sprite = rig.world().addComponent<sf::Sprite>(torso);
        sprite->art = rig.engine->assets().art("stone_pad");
        auto* body = rig.world().addComponent<sf::RigidBody>(torso);
        body->bodyType = sf::BodyType::Kinematic;  // only the pull moves it
        auto* pull = rig.world().addBehaviour<Regroup>(torso);
        // The behaviour is given itself as the script to switch, so it turns itself off on screen
        // and has to turn itself on again while disabled. The test does not call setEnabled.
        pull->RegroupScript = pull;
        pull->corps = body;
        pull->dirAttir = home;
        torso->setActive(true);
        rig.frames(2);
        EXPECT_FALSE(pull->enabled());   // on screen
        torso->setPosition({40, 0, 0});  // well out of the 5-unit view
        rig.frames(1);
        EXPECT_EQ(pull->enabled(), c.pulls);
        // Held kinematic until now so it stayed where it was put; it becomes dynamic so that the
        // pull can give it speed. Velocity is cleared first, so what is measured comes from the
        // three ticks that follow.
        body->bodyType = sf::BodyType::Dynamic;
        body->setType(sf::BodyType::Dynamic);
        body->setVelocity({0, 0});
        rig.ticks(3);
        // The body is at x 40 and its home at 0, so a pull shows as a negative speed.
        if (c.pulls)
            EXPECT_LT(body->velocity().x, -1.0f);
        else
            EXPECT_EQ(body->velocity().x, 0.0f);
        // The speed is cleared as well, or the body could drift during the frame that must find it
        // on screen.
        torso->setPosition({1, 0, 0});
        body->setVelocity({0, 0});
        rig.frames(1);
        EXPECT_FALSE(pull->enabled());  // back on screen: the pull stops
    }
}

// --- drop pools -----------------------------------------------------------------------------

TEST(ArenaPieces, DropPoolShowsTheFirstHiddenCopyAndSkipsWhenAllAreOut) {
    PieceRig rig;
    // The first drop comes after 1 s and the others 2 s apart, which is at ticks 50, 150, 250 and
    // 350. With two copies the third drop finds none hidden.
    Createrrain* pool = rig.piece<Createrrain>("Spawner", {0, 0}, [](Createrrain& c) {
        c.bloc.name = "arena_flat";
        c.pooledAmount = 2;
        c.TimeDepartBloc = 1;
        c.fireTime = 2;
        c.MinPosition = -5;
        c.MaxPosition = 5;
        c.hauteurObjectmin = 20;
        c.hauteurObjectmax = 25;
    });
    // An angle other than zero shows that a dropped copy takes over the pool's rotation.
    pool->gameObject().setRotation(30);
    GameEvents& events = GameEvents::Listen(rig.world());
    rig.frames(1);
    ASSERT_EQ(pool->blocs.size(), 2u);
    sf::GameObject* a = pool->blocs[0].get();
    sf::GameObject* b = pool->blocs[1].get();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    rig.ticks(50);  // 1 s: the first drop
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    ExpectNear(a->position().xy(), pool->blocPoolPosition);
    EXPECT_GE(pool->xpos, -5);
    EXPECT_LE(pool->xpos, 5);
    EXPECT_GE(pool->ypos, 20);
    EXPECT_LE(pool->ypos, 25);
    EXPECT_FLOAT_EQ(a->rotation(), 30);
    int spawns = 0;
    // Draining empties the queue, so each later drain sees only what was queued since this one.
    events.drain([&](const GameEvent& e) {
        if (e.kind != EventKind::Spawn) return;
        ++spawns;
        EXPECT_EQ(e.side, EventSide::Arena);
        EXPECT_STREQ(e.name, "Arena");
        ExpectNear(e.position, pool->blocPoolPosition);
    });
    EXPECT_EQ(spawns, 1);
    Vec2 aAt = a->position().xy();
    rig.ticks(100);  // 3 s: the second copy
    EXPECT_TRUE(b->activeSelf());
    // Throws away the second drop's event; otherwise the check at 5 s would find it and fail.
    events.drain([](const GameEvent&) {});
    rig.ticks(100);  // 5 s: both are out, nothing moves and nothing is queued
    ExpectNear(a->position().xy(), aAt);
    events.drain([&](const GameEvent& e) { EXPECT_NE(e.kind, EventKind::Spawn); });
    // Hidden just after the drop at 5 s, so the copy must still be hidden at 6 s and come back at
    // 7 s.
    a->setActive(false);  // a copy hides itself: it is taken at the next drop only
    rig.ticks(50);
    EXPECT_FALSE(a->activeSelf());
    rig.ticks(50);
    EXPECT_TRUE(a->activeSelf());
    // Four drop times have passed, yet there are still two objects: copies are reused, not added.
    EXPECT_EQ(rig.world().findAllByName("Arena", true).size(), 2u);  // never more copies
}

// --- backdrop layers ------------------------------------------------------------------------

TEST(ArenaPieces, BackdropLayersSlideWithTheCamera) {
    PieceRig rig;
    sf::Camera* cam = rig.camera({0, 0}, 10);
    auto* against = rig.piece<Parralax>("Front", {0, 0}, [](Parralax& p) { p.Speed = 10; });
    auto* with = rig.piece<ParalaxTwo>("Far", {0, 0}, [](ParalaxTwo& p) { p.Speed = 30; });
    auto* tree = rig.piece<ParralaxTree>("Trees", {0, 0}, [](ParralaxTree& p) {
        p.Speed = 0.5f;
        p.sizeParallax = 0.2f;
    });
    // The layers run with the camera at rest first, so the move to x 6 is the only shift they can
    // react to.
    rig.frames(2);
    cam->gameObject().setPosition({6, 0, 0});
    rig.frames(1);  // one frame of 1/60 s: 0.02 s ticks or none, one frame move
    Vec2 front = rig.at(against), far = rig.at(with), trees = rig.at(tree);
    // Only the sign is checked, since this layer moves on ticks and the single frame may not have
    // contained one.
    EXPECT_LE(front.x, 0);                      // against the camera, per tick
    EXPECT_NEAR(far.x, 6 * 30 / 60.0f, 1e-3f);  // with it, per frame
    EXPECT_NEAR(trees.x, 3, 1e-4f);             // half of it, no time factor
    rig.ticks(3);
    // 6 units times speed 10 times 0.02 s is 1.2. If each of the three ticks repeated the shift,
    // the layer would be much further out.
    EXPECT_NEAR(rig.at(against).x, -6 * 10 * 0.02f, 1e-4f);  // only the tick that saw the move
    EXPECT_EQ(tree->gameObject().localScale().x, 1.0f);      // camera at its start size
    cam->viewSize = 20;
    rig.frames(1);
    // The view size doubles from 10 to 20, and with a factor of 0.2 the layer grows from 1 to 1.2.
    EXPECT_NEAR(tree->gameObject().localScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(tree->newSized.y, 1.2f, 1e-5f);
}

TEST(ArenaPieces, BackdropLayersTakeTheSkyColours) {
    PieceRig rig;
    rig.camera({0, 0}, 10);
    auto* sky = rig.world().addComponent<sf::LineStrip>(rig.object("Background (1)"));
    sky->startColor = {0.2f, 0.4f, 0.6f, 1};
    sky->endColor = {0.6f, 0.8f, 1.0f, 1};
    // The sprites are made inside the callback so that they exist when the layer is enabled. Hill
    // 2 hangs under Hill, not under the layer, so finding two sprites shows that deeper levels are
    // searched.
    auto* hills = rig.piece<ParralaxTree>("Hills", {0, 0}, [&](ParralaxTree& p) {
        p.AdaptColor = true;
        p.ratioColor = 2;
        sf::GameObject* h = rig.object("Hill", {3, 0}, &p.gameObject());
        rig.world().addComponent<sf::Sprite>(h);
        rig.world().addComponent<sf::Sprite>(rig.object("Hill 2", {-3, 0}, h));
    });
    rig.frames(1);
    ASSERT_EQ(hills->childObject.size(), 2u);
    for (sf::Sprite* s : hills->childObject) {
        // Halfway between the sky's two colours: red is (0.2 + 0.6) / 2 = 0.4, and the other
        // channels follow in the same way.
        EXPECT_NEAR(s->color.r, 0.4f, 1e-6f);
        EXPECT_NEAR(s->color.g, 0.6f, 1e-6f);
        EXPECT_NEAR(s->color.b, 0.8f, 1e-6f);
        EXPECT_NEAR(s->color.a, 1.0f, 1e-6f);
    }
    auto* front = rig.piece<Parralax>("Front", {0, 0}, [&](Parralax& p) {
        p.AdaptColor = true;
        p.Background = sky;
    });
    // Added after the layer was enabled, which works because the colour is applied later: white at
    // 0.02 s, the sky's start colour by 0.08 s.
    auto* sprite = rig.world().addComponent<sf::Sprite>(&front->gameObject());
    rig.ticks(1);
    EXPECT_EQ(sprite->color, Color::White());  // the colour comes 0.04 s in
    rig.ticks(3);
    EXPECT_EQ(sprite->color, sky->startColor);
}

// --- followers and decorations --------------------------------------------------------------

TEST(ArenaPieces, FollowerClosesAShareOfTheGapTowardsAPointAboveItsFighter) {
    PieceRig rig;
    sf::GameObject* blue = rig.object("Tete", {10, 0});
    sf::GameObject* red = rig.object("Tete (3)", {-10, 0});
    // Without Player1 the follower picks Tete, and with it Tete (3). With prefDev set, the target
    // given beforehand is kept.
    auto* bird = rig.piece<suiveur>("Oiseau", {0, 0}, [](suiveur& s) {
        s.speed = 2;
        s.delay = 3;
    });
    auto* crow = rig.piece<suiveur>("Corbeau", {0, 0}, [](suiveur& s) { s.Player1 = true; });
    sf::GameObject* post = rig.object("Poteau", {0, 50});
    auto* kept = rig.piece<suiveur>("Fidele", {0, 0}, [&](suiveur& s) {
        s.prefDev = true;
        s.Joueur = post;
    });
    rig.ticks(1);
    EXPECT_EQ(bird->Joueur.get(), blue);
    EXPECT_EQ(crow->Joueur.get(), red);
    EXPECT_EQ(kept->Joueur.get(), post);
    // The gap to the point 3 above the head is (10, 3); times speed 2 that is 20 and 6, and one
    // tick of 0.02 s moves the bird 0.4 and 0.12.
    EXPECT_FLOAT_EQ(bird->xpos, 20);
    EXPECT_FLOAT_EQ(bird->ypos, 6);
    ExpectNear(rig.at(bird), {0.4f, 0.12f});
    // Each tick closes 4 % of what is left, so after 400 ticks the remaining gap is far below the
    // tolerance.
    rig.ticks(400);
    ExpectNear(rig.at(bird), {10, 3}, 1e-2f);
}

TEST(ArenaPieces, DecorativePiecesStayInTheirBounds) {
    PieceRig rig;
    // A plate drops 8 to 10 units and turns 45 degrees, 0.2 s in.
    auto* p = rig.piece<plate>("Plaque", {0, 20});
    // 9 ticks are 0.18 s, just before the drop; two more make 0.22 s, just after it.
    rig.ticks(9);
    EXPECT_EQ(rig.at(p).y, 20);
    rig.ticks(2);
    EXPECT_GE(rig.at(p).y, 10);
    EXPECT_LE(rig.at(p).y, 12);
    // The drop is a whole number of units, so from 20 the plate can land only on 10, 11 or 12.
    EXPECT_EQ(std::round(rig.at(p).y), rig.at(p).y);
    EXPECT_FLOAT_EQ(p->gameObject().rotation(), 45);
    // A breathing sign swings 10 % around its size; a wave's width between 0.02 and 0.06.
    auto* sign = rig.piece<makeview>("Enseigne", {0, 0}, [](makeview& m) {
        m.gameObject().setLocalScale({2, 2, 1});
        m.newButtonGrwo = true;
    });
    auto* wave = rig.piece<waveModulation>("Vague", {0, 0}, [](waveModulation& w) {
        w.gameObject().setLocalScale({0.04f, 3, 1});
    });
    // The extremes start outside the expected ranges, so the first tick replaces them.
    float lo = 10, hi = 0, wlo = 10, whi = 0;
    for (int t = 0; t < 3000; ++t) {
        rig.ticks(1);
        Vec3 s = sign->gameObject().localScale();
        lo = std::min(lo, s.x), hi = std::max(hi, s.x);
        // The height is derived from the width: at a width of 2 it is 1.1, not the 2 it was given.
        EXPECT_FLOAT_EQ(s.y, s.x * 0.5f + 0.1f);
        float w = wave->gameObject().localScale().x;
        wlo = std::min(wlo, w), whi = std::max(whi, w);
        ASSERT_EQ(wave->gameObject().localScale().y, 3);
    }
    // The sign must come close to both ends, 1.818 and 2.2, within a tolerance of about 0.0133.
    EXPECT_NEAR(lo, 2 / 1.1f, 2 / 150.0f + 1e-4f);
    EXPECT_NEAR(hi, 2 * 1.1f, 2 / 150.0f + 1e-4f);
    // The wave need not reach its ends; it must only stay inside them, give or take a little over
    // 0.0001.
    EXPECT_GE(wlo, 0.02f - 1.1e-4f);
    EXPECT_LE(whi, 0.06f + 1.1e-4f);
    EXPECT_LT(whi - wlo, 0.041f);
    // A copied sprite is shown exactly when its model is.
    auto* lamp = rig.world().addComponent<sf::Sprite>(rig.object("Lampe"));
    auto* glow =
        rig.piece<CopieSprite>("Halo", {0, 0}, [&](CopieSprite& c) { c.SpriteCopie = lamp; });
    auto* glowSprite = rig.world().addComponent<sf::Sprite>(&glow->gameObject());
    // Both states are tried, so a sprite stuck either on or off would fail.
    lamp->enabled = false;
    rig.frames(1);
    EXPECT_FALSE(glowSprite->enabled);
    lamp->enabled = true;
    rig.frames(1);
    EXPECT_TRUE(glowSprite->enabled);
}

TEST(ArenaPieces, NoiseTextureIsRepaintedEveryTwoSecondsFirstAfterOne) {
    PieceRig rig;
    sf::GameObject* o = rig.object("Ecran");
    auto* tex = rig.world().addComponent<sf::WritableTexture>(o);
    tex->resize(8, 4);
    rig.piece<textureChange>("Bruit", {0, 0}, [&](textureChange& t) { t.texture = tex; });
    // Read after the resize, so that only repaints count. The checks fall at 0.98, 1.02, 2.92 and
    // 3.08 s, on either side of the repaints due at 1 s and 3 s.
    uint64_t v0 = tex->version();
    rig.ticks(49);
    EXPECT_EQ(tex->version(), v0);
    rig.ticks(2);
    EXPECT_EQ(tex->version(), v0 + 1);
    Color first = tex->getPixel(0, 0);  // the walk's start colour
    EXPECT_LE(first.r, 0.3f + 0.003f);
    EXPECT_GE(first.g, 0.3f - 0.003f);
    EXPECT_GE(first.b, 0.6f - 0.003f);
    EXPECT_EQ(first.a, 1.0f);
    rig.ticks(95);
    EXPECT_EQ(tex->version(), v0 + 1);
    rig.ticks(8);
    EXPECT_EQ(tex->version(), v0 + 2);
}

TEST(ArenaPieces, FrameRateLabelChangesEveryThirdFrame) {
    PieceRig rig;
    sf::GameObject* o = rig.object("FPS");
    o->setActive(false);
    auto* label = rig.world().addComponent<sf::TextLabel>(o);
    // The dash is a marker: once it is gone, the behaviour has written to the label.
    label->text = "-";
    auto* fps = rig.world().addBehaviour<framePers>(o);
    o->setActive(true);
    rig.frames(2);
    EXPECT_EQ(label->text, "-");
    rig.frames(1);
    EXPECT_NE(label->text, "-");
    EXPECT_NEAR(fps->avgFps, 60, 1);
    // The count is back at zero, so the next change needs three full frames again, which the
    // second round confirms.
    EXPECT_EQ(fps->count, 0);
    label->text = "-";
    rig.frames(2);
    EXPECT_EQ(label->text, "-");
    rig.frames(1);
    EXPECT_NE(label->text, "-");
}

}  // namespace
}  // namespace game::test
