// Hazards: mines, the electric field and the paralysis shot, breakable crates, flashing
// bouncy blocks, laser walls and self-placing jump pads.
#include <gtest/gtest.h>

#include <fstream>

#include "AppRun.hpp"
#include "GameFixture.hpp"
#include "TempFolder.hpp"
#include "combat/CharHP.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Pied.hpp"
#include "hazards/BlockDes.hpp"
#include "hazards/BlockRepul.hpp"
#include "hazards/Disemblr.hpp"
#include "hazards/Electricity.hpp"
#include "hazards/JumpPad.hpp"
#include "hazards/PropulseurPosition.hpp"
#include "hazards/RebondLaser.hpp"
#include "hazards/Trap.hpp"
#include "state/Markers.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// Records how often its object has been switched on, so a test can tell one burst from two, which
// the active flag alone could not show.
struct Shown : sf::Behaviour {
    int shown = 0;
    void OnEnable() override { ++shown; }
    static void Describe(sf::TypeBuilder<Shown>&) {}
};

// Base for the hazard tests. Gravity is zero so bodies stay where they are put, and contacts are
// handed to the hazards' handlers directly instead of waiting for the physics to produce them.
struct HazardRig : Sandbox {
    HazardRig() {
        sf::Types().add<Shown>("HazardShown");
        world().physics().setGravity({0, 0});
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
    }
    // Makes the other party of a contact. It carries just a layer and a tag and no collider, so it
    // takes part in a test through the handler call alone.
    sf::GameObject* thing(const std::string& name, int layer, const std::string& tag = "") {
        sf::GameObject* o = object(name, {50, 50});
        o->setLayer(layer);
        o->tag = tag;
        return o;
    }
    // Fills in nothing but the other object; the remaining fields keep their defaults, so tests
    // built on this cover decisions drawn from the object struck.
    static sf::Contact contact(sf::GameObject* other) {
        sf::Contact c;
        c.other = other;
        return c;
    }
    static sf::Overlap overlap(sf::GameObject* other) {
        sf::Overlap o;
        o.other = other;
        return o;
    }
    // A small stick figure: a root with a life record and a few jointless parts, each with a
    // body and a collider; the first part has feet.
    struct Figure {
        sf::GameObject* root;
        std::vector<sf::GameObject*> parts;
    };
    // The parts stand one unit apart under the root. At least one part is required, because part 0
    // receives the feet and serves as the life record's body.
    Figure figure(const std::string& name, int layer, int parts = 3) {
        Figure f;
        f.root = object(name);
        world().addBehaviour<CharHP>(f.root);
        for (int i = 0; i < parts; ++i) {
            sf::GameObject* p =
                object(name + " part " + std::to_string(i), {static_cast<float>(i), 0}, f.root);
            p->setLayer(layer);
            p->tag = "membre";
            world().addComponent<sf::RigidBody>(p);
            world().addComponent<sf::BoxCollider>(p);
            f.parts.push_back(p);
        }
        // Starts true so that the electric field test can see the flag being cleared.
        world().addBehaviour<Pied>(f.parts[0])->haut = true;
        // The fall test pushes this body below the limit and expects the root's life to end, so it
        // has to be a body of the figure itself.
        f.root->get<CharHP>()->corps = f.parts[0]->get<sf::RigidBody>();
        return f;
    }
};

// --- mine ---

struct TriggerCase {
    const char* what;
    int layer;
    const char* tag;
    bool goesOff;
};

// Layer and tag count together. Layer 0 sets the mine off with "arme" but not with an empty tag,
// and "membre" does so on layer 8 but not on layer 20.
const TriggerCase kTriggers[] = {
    {"blue body", 8, "membre", true},
    {"red body", 11, "tete", true},
    {"weapon", 12, "arme", true},
    {"loose weapon part", 0, "arme", true},
    {"ground", 10, "sol", false},
    {"a prop", 0, "", false},
    {"dead body part", 20, "membre", false},
};

// A mine at (3, 1) with its blast parked at (40, 40), far enough apart to show that the blast is
// moved to the mine when it goes off.
struct MineRig : HazardRig {
    sf::GameObject *mine, *blast;
    Trap* trap;
    Shown* blastShown;
    MineRig() {
        mine = object("Piege", {3, 1});
        world().addComponent<sf::Sprite>(mine);
        blast = object("Explosion", {40, 40});
        blastShown = world().addBehaviour<Shown>(blast);
        blast->setActive(false);
        // Cleared after the blast is hidden, so whatever the set-up itself counted is dropped and
        // the next show reads as 1.
        blastShown->shown = 0;
        trap = world().addBehaviour<Trap>(mine);
        trap->piege = mine;
        trap->Explose = blast;
        trap->ColorGrenade = {1, 0, 0, 1};
        trap->PowerAbility = clip("mine_trigger");
        // Runs after the fields are filled in, so the trap's first tick already finds its mine,
        // blast and clip.
        ticks(1);
    }
};

TEST(Hazards, MineGoesOffOnlyForFightersAndWeapons) {
    for (const TriggerCase& c : kTriggers) {
        SCOPED_TRACE(c.what);
        MineRig rig;
        // The state and the sound are checked before any tick passes: the contact itself arms the
        // mine, and the burst follows later.
        rig.trap->ContactBegin(HazardRig::contact(rig.thing("Other", c.layer, c.tag)));
        EXPECT_EQ(rig.trap->Etat, c.goesOff);
        EXPECT_EQ(rig.played("mine_trigger"), c.goesOff ? 1 : 0);
        // Ten ticks are well past the three a burst takes, so a mine still showing here was really
        // not triggered.
        rig.ticks(10);
        EXPECT_EQ(rig.mine->activeSelf(), !c.goesOff);
        EXPECT_EQ(rig.blastShown->shown, c.goesOff ? 1 : 0);
    }
}

TEST(Hazards, MineBurstsInItsThirdTickOnceForTwoFighters) {
    MineRig rig;
    rig.trap->ContactBegin(HazardRig::contact(rig.thing("Blue", 8)));
    // The second contact comes while the mine is already waiting. It must neither restart the
    // delay nor cause a second blast.
    rig.trap->ContactBegin(HazardRig::contact(rig.thing("Red", 11)));
    // The tint is ColorGrenade, {1, 0, 0, 1}, so green falls to 0; white would leave it at 1.
    EXPECT_FLOAT_EQ(rig.mine->get<sf::Sprite>()->color.g, 0);  // tinted while it waits
    EXPECT_FLOAT_EQ(rig.sounds().played.back().volume, 0.2f);
    // Two ticks leave the mine standing and the third hides it, which pins the delay to exactly
    // three ticks after the contact.
    rig.ticks(2);
    EXPECT_TRUE(rig.mine->activeSelf());
    rig.ticks(1);
    EXPECT_FALSE(rig.mine->activeSelf());
    EXPECT_EQ(rig.blastShown->shown, 1);
    // The blast was parked at (40, 40); standing at (3, 1) proves it took over the mine's place.
    EXPECT_EQ(rig.blast->position().xy(), Vec2(3, 1));
    // Shown again, it is armed and white.
    rig.mine->setActive(true);
    EXPECT_FALSE(rig.trap->Etat);
    EXPECT_EQ(rig.trap->timeDisapear, 0);
    EXPECT_FLOAT_EQ(rig.mine->get<sf::Sprite>()->color.g, 1);
}

// --- electric field ---

TEST(Hazards, ElectricFieldDropsTheWholeFigureThroughEverything) {
    HazardRig rig;
    auto blue = rig.figure("Blue", 8);
    sf::GameObject* field = rig.object("Champ");
    auto* e = rig.world().addBehaviour<electricity>(field);
    e->PowerAbility1 = rig.clip("electric_crack");
    rig.ticks(1);
    // The touched part is the last one, yet every part is checked below: the field has to climb to
    // the root and work down from there.
    e->OverlapBegin(HazardRig::overlap(blue.parts[2]));
    EXPECT_EQ(e->ParentStick.get(), blue.root);
    for (sf::GameObject* p : blue.parts) {
        EXPECT_FALSE(p->get<sf::BoxCollider>()->enabled()) << p->name;
        EXPECT_EQ(p->get<sf::RigidBody>()->constraints(), sf::Constraints::FreezeRotation);
    }
    EXPECT_FALSE(blue.parts[0]->get<Pied>()->haut);
    EXPECT_EQ(rig.played("electric_crack"), 1);
    // Falling below the arena ends its life, once.
    CharHP* hp = blue.root->get<CharHP>();
    // A dropped figure keeps its life while its body is above FallLimit, so losing the colliders
    // does not kill by itself.
    rig.ticks(5);
    EXPECT_FLOAT_EQ(hp->Hp, 1);
    // One unit below the limit is enough, and the next tick takes the life from 1 to 0.
    blue.parts[0]->get<sf::RigidBody>()->setPosition({0, e->FallLimit - 1});
    rig.ticks(1);
    EXPECT_FLOAT_EQ(hp->Hp, 0);
    // Without gravity a dropped figure only drifts: it is given up after DropTime.
    auto red = rig.figure("Red", 11);
    e->OverlapBegin(HazardRig::overlap(red.parts[1]));
    CharHP* redHp = red.root->get<CharHP>();
    // The time-out lands on tick 150: after 149 the life is still whole, one more ends it. At 0.02
    // s a tick that is 3 s.
    rig.ticks(149);
    EXPECT_FLOAT_EQ(redHp->Hp, 1);
    rig.ticks(1);
    EXPECT_FLOAT_EQ(redHp->Hp, 0);
}

// The teleportable marker decides whether a part belongs to the figure. While it is enabled, a
// touch by that part leaves the colliders on; once disabled, the same touch drops the part.
TEST(Hazards, ElectricFieldSparesFlyingWeaponsAndLooseObjects) {
    HazardRig rig;
    auto red = rig.figure("Red", 11);
    rig.world().addBehaviour<teleportable>(red.parts[1]);  // a thrown weapon in flight
    auto* e = rig.world().addBehaviour<electricity>(rig.object("Champ"));
    rig.ticks(1);
    // The flying part touches the field: nothing loses its colliders, and it is not stiffened.
    e->OverlapBegin(HazardRig::overlap(red.parts[1]));
    for (sf::GameObject* p : red.parts)
        EXPECT_TRUE(p->get<sf::BoxCollider>()->enabled()) << p->name;
    EXPECT_EQ(red.parts[1]->get<sf::RigidBody>()->constraints(), sf::Constraints::None);
    // The rest of the figure is stiffened all the same; the marked part alone is left out of the
    // freeze.
    EXPECT_EQ(red.parts[0]->get<sf::RigidBody>()->constraints(), sf::Constraints::FreezeRotation);
    // Back in the hand (marker off), it counts as part of the figure again.
    red.parts[1]->get<teleportable>()->setEnabled(false);
    e->OverlapBegin(HazardRig::overlap(red.parts[1]));
    EXPECT_FALSE(red.parts[1]->get<sf::BoxCollider>()->enabled());
    // A loose object whose parent is no fighter: its parent is left alone.
    sf::GameObject* arena = rig.object("Arena");
    // The arena has no life record, so the crate's parent must not be taken for a fighter's root;
    // otherwise touching one crate would switch off the arena's collider.
    sf::GameObject* crate = rig.object("Crate", {}, arena);
    rig.world().addComponent<sf::BoxCollider>(arena);
    rig.world().addComponent<sf::BoxCollider>(crate);
    e->OverlapBegin(HazardRig::overlap(crate));
    EXPECT_TRUE(arena->get<sf::BoxCollider>()->enabled());
    EXPECT_TRUE(crate->get<sf::BoxCollider>()->enabled());
}

// --- paralysis shot ---

struct ShotCase {
    // own is the layer of the shot and other the layer of the figure it meets.
    int own, other;
    bool paralyses;
};

// Layer 9 paralyses 11 and layer 12 paralyses 8, while the swapped pairs hit their own side and do
// nothing. A shot on layer 10 and a dead body on layer 20 have no effect either.
const ShotCase kShots[] = {
    {9, 11, true}, {12, 8, true}, {9, 8, false}, {12, 11, false}, {10, 8, false}, {9, 20, false},
};

TEST(Hazards, ParalysisShotHitsOnlyTheOtherFighter) {
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(std::to_string(c.own) + " on " + std::to_string(c.other));
        HazardRig rig;
        auto f = rig.figure("Target", c.other);
        sf::GameObject* shot = rig.thing("Shot", c.own);
        auto* d = rig.world().addBehaviour<disemblr>(shot);
        rig.ticks(1);
        d->OverlapBegin(HazardRig::overlap(f.parts[1]));
        EXPECT_EQ(d->Eletric, c.paralyses);
        // Part 1 was touched but part 2 is read, so the freeze has to reach the whole figure.
        EXPECT_EQ(f.parts[2]->get<sf::RigidBody>()->constraints(),
                  c.paralyses ? sf::Constraints::FreezeRotation : sf::Constraints::None);
    }
}

// Four parts cover four starting states: free, fully frozen, already stiff, and carrying the
// marker. Each is followed from before the hit until the paralysis has worn off.
TEST(Hazards, ParalysisLiftsOnlyTheRotationFreezeAfterItsTime) {
    HazardRig rig;
    auto f = rig.figure("Red", 11, 4);
    auto body = [&](int i) { return f.parts[static_cast<size_t>(i)]->get<sf::RigidBody>(); };
    body(1)->setConstraints(sf::Constraints::FreezeAll);       // held in place before the hit
    body(2)->setConstraints(sf::Constraints::FreezeRotation);  // already stiff before the hit
    rig.world().addBehaviour<teleportable>(f.parts[3]);
    sf::GameObject* look = rig.object("Look", {30, 30});
    look->setActive(false);
    auto* d = rig.world().addBehaviour<disemblr>(rig.thing("Shot", 9));
    // The look starts hidden, so finding it active after the hit shows that the shot switched it
    // on.
    d->EffetLier = look;
    d->PowerAbility = rig.clip("paralysis_zap");
    rig.ticks(1);
    d->OverlapBegin(HazardRig::overlap(f.parts[0]));
    EXPECT_TRUE(look->activeSelf());
    EXPECT_EQ(rig.played("paralysis_zap"), 1);
    EXPECT_EQ(body(0)->constraints(), sf::Constraints::FreezeRotation);
    EXPECT_EQ(body(1)->constraints(), sf::Constraints::FreezeAll);
    EXPECT_EQ(body(3)->constraints(), sf::Constraints::None);  // carries the marker
    d->OverlapBegin(HazardRig::overlap(f.parts[0]));           // one paralysis at a time
    EXPECT_EQ(rig.played("paralysis_zap"), 1);
    // The end is pinned to one tick: 74 ticks leave the paralysis on and the 75th lifts it, 75 x
    // 0.02 s = 1.5 s.
    rig.ticks(74);
    EXPECT_TRUE(d->Eletric);
    rig.ticks(1);  // 1.5 s
    EXPECT_FALSE(d->Eletric);
    EXPECT_EQ(body(0)->constraints(), sf::Constraints::None);
    EXPECT_EQ(body(1)->constraints(), sf::Constraints::FreezeAll);
    // This part was stiff before the hit and still ends up free: the lift goes by the present
    // constraint and does not remember the earlier one. FreezeAll is a different value and
    // survives.
    EXPECT_EQ(body(2)->constraints(), sf::Constraints::None);
}

// --- breakable crate, bouncy block, laser wall ---

TEST(Hazards, CrateDarkensPerWeaponHitAndBreaksAtTheSeventeenth) {
    // Block turns the hit sounds on or off; damage, darkening and the breaking sound must be the
    // same in both runs.
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds ? "with sounds" : "silent");
        HazardRig rig;
        sf::GameObject* crate = rig.object("Crate");
        auto* look = rig.world().addComponent<sf::Sprite>(crate);
        auto* b = rig.world().addBehaviour<BlockDes>(crate);
        b->AppBlock = look;
        b->Block = sounds;
        // All three hit clips are the same one, so the count of 16 holds whichever of them a hit
        // plays.
        b->CoupArme1 = b->CoupArme2 = b->CoupArme3 = rig.clip("crate_hit1");
        b->CoupCasse = rig.clip("crate_break");
        sf::GameObject* splinters = rig.object("Eclats", {9, 9});
        splinters->setActive(false);
        b->Eclats = splinters;
        rig.ticks(1);
        // A body part does no damage; the weapon tag is what the later hits have in addition.
        b->ContactBegin(HazardRig::contact(rig.thing("Foot", 8, "membre")));
        EXPECT_FLOAT_EQ(b->Hp, 1);
        sf::GameObject* blade = rig.thing("Blade", 9, "arme");
        for (int i = 0; i < 16; ++i)
            b->ContactBegin(HazardRig::contact(blade));
        // Each hit takes 0.06: 1 - 16 x 0.06 = 0.04. The seventeenth would give -0.02, so that is
        // the one that breaks the crate.
        EXPECT_NEAR(b->Hp, 0.04f, 1e-5f);
        EXPECT_NEAR(look->color.r, 0.04f, 1e-5f);
        EXPECT_EQ(rig.played("crate_hit1"), sounds ? 16 : 0);
        if (sounds) {
            // The volume follows the life left after the hit, so the sixteenth sound is nearly
            // silent.
            EXPECT_NEAR(rig.sounds().played.back().volume, 0.04f, 1e-5f);
        }
        EXPECT_TRUE(crate->activeSelf());
        b->ContactBegin(HazardRig::contact(blade));
        EXPECT_FALSE(crate->activeSelf());
        EXPECT_TRUE(splinters->activeSelf());
        // The splinters were parked at (9, 9) and must be brought to the crate as it vanishes.
        EXPECT_EQ(splinters->position(), crate->position());
        EXPECT_EQ(rig.played("crate_break"), 1);
        crate->setActive(true);  // comes back whole
        EXPECT_FLOAT_EQ(b->Hp, 1);
        EXPECT_EQ(look->color, sf::Color::White());
    }
}

TEST(Hazards, BouncyBlockFlashesGreenAndFades) {
    HazardRig rig;
    sf::GameObject* block = rig.object("Bloc");
    auto* look = rig.world().addComponent<sf::Sprite>(block);
    auto* b = rig.world().addBehaviour<blockrepul>(block);
    rig.ticks(1);
    b->ContactBegin(HazardRig::contact(rig.thing("Foot", 8)));
    EXPECT_EQ(look->color, sf::Color(0, 1, 0, 1));
    rig.ticks(10);
    // The flash loses 0.05 a tick: ten ticks take green from 1 to 0.5.
    EXPECT_NEAR(look->color.g, 0.5f, 1e-4f);
    b->ContactBegin(HazardRig::contact(rig.thing("Other", 0)));  // again while fading
    // A new contact goes back to full green instead of adding to what is left of the old flash.
    EXPECT_FLOAT_EQ(look->color.g, 1);
    rig.ticks(40);
    // From 1 the fade needs about 18 steps to reach 0.1. Rounding may leave the value a hair above
    // that, and one more step then ends near 0.05; the tolerance accepts both.
    EXPECT_NEAR(b->colorIntensity, 0.1f, 0.051f);  // stops once at 0.1 or below
    float settled = look->color.g;
    rig.ticks(5);
    EXPECT_FLOAT_EQ(look->color.g, settled);
    EXPECT_FLOAT_EQ(look->color.r, 0);
}

// Six strikes from six different layers must give exactly two sounds; the bodies, the weapon and
// the plain prop stay silent.
TEST(Hazards, LaserWallSoundsWhenArenaPiecesOrLasersStrikeIt) {
    HazardRig rig;
    auto* l = rig.world().addBehaviour<rebondLaser>(rig.object("Laser"));
    l->ColisionSound = rig.clip("laser_zap");
    rig.ticks(1);
    for (int layer : {10, 16, 8, 11, 9, 0})
        l->ContactBegin(HazardRig::contact(rig.thing("Other", layer)));
    EXPECT_EQ(rig.played("laser_zap"), 2);
}

// --- jump pad ---

// A jump pad from its template, at `y` above ground whose top is at 0.
struct PadRig : Sandbox {
    sf::GameObject* ground;
    sf::GameObject* pad;
    explicit PadRig(float y) {
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
        ground = object("Sol", {0, -5});
        ground->setLayer(10);
        ground->tag = "sol";
        // The box is 10 high and centred at y = -5, so it spans -10 to 0 and a pad placed at 0
        // rests exactly on its top.
        world().addComponent<sf::BoxCollider>(ground)->setSize({40, 10});
        pad = world().instantiate("hazard_jump_pad");
        pad->setPosition({2, y, 0});
    }
};

TEST(Hazards, JumpPadClimbsOutOfTheGroundThenStays) {
    for (float buried : {-2.0f, -0.6f, 0.0f, 3.0f}) {
        SCOPED_TRACE("placed at " + std::to_string(buried));
        PadRig rig(buried);
        // Longer than the 200 ticks in which a pad may place itself, so the height read next is
        // final.
        rig.ticks(250);
        float y = rig.pad->position().y;
        if (buried >= 0) {
            EXPECT_FLOAT_EQ(y, buried);  // on open ground (or floating): never moves
        } else {
            EXPECT_GT(y, -0.05f);  // its base is out of the ground
            EXPECT_LT(y, 0.5f);    // by less than one step
            // The pad rises in steps of 0.5. From -2 four steps reach 0; from -0.6 one step gives
            // -0.1, still buried, and a second gives 0.4.
            EXPECT_NEAR(std::fmod(y - buried, 0.5f), 0, 1e-3f);
        }
        EXPECT_FLOAT_EQ(rig.pad->position().x, 2);
        EXPECT_EQ(rig.pad->get<PropulseurPosition>()->time, -4);
    }
}

TEST(Hazards, JumpPadPlacesOnlyDuringItsFirstTwoHundredTicks) {
    PadRig rig(0);
    // One tick past the placing window, so the pad must ignore being buried from here on.
    rig.ticks(201);
    rig.pad->setPosition({2, -2, 0});  // sunk later: stays sunk
    rig.ticks(20);
    EXPECT_FLOAT_EQ(rig.pad->position().y, -2);
}

TEST(Hazards, JumpPadThrowsTheWholeFigureOncePerVisit) {
    PadRig rig(0);
    rig.world().physics().setGravity({0, 0});
    rig.ticks(2);
    sf::GameObject* zone = rig.pad->findChild("Zone");
    auto* jump = zone->get<JumpPad>();
    sf::GameObject* blue = rig.object("Blue");
    std::vector<sf::RigidBody*> bodies;
    for (int i = 0; i < 3; ++i) {
        // The parts start 18 units or more from the pad, so the zone is not touched for real and
        // the throws come from the overlaps passed in by hand.
        sf::GameObject* p = rig.object("Part", {20.0f + static_cast<float>(i), 10}, blue);
        p->setLayer(8);
        bodies.push_back(rig.world().addComponent<sf::RigidBody>(p));
        rig.world().addComponent<sf::BoxCollider>(p);
    }
    rig.ticks(1);
    // The throw lifts a body up to the pad's speed and does not slow a faster one; 30 upwards
    // stays 30, and the sideways 3 stays too.
    bodies[1]->setVelocity({3, 30});  // already rising faster: kept
    jump->OverlapBegin(HazardRig::overlap(bodies[0]->owner()));
    EXPECT_NEAR(bodies[0]->velocity().y, jump->speed, 1e-4f);
    EXPECT_NEAR(bodies[2]->velocity().y, jump->speed, 1e-4f);
    EXPECT_EQ(bodies[1]->velocity(), Vec2(3, 30));
    EXPECT_EQ(rig.played("pad_launch"), 1);
    // The bodies are stopped first, so any speed found afterwards can come only from a new throw.
    for (sf::RigidBody* b : bodies)
        b->setVelocity({});
    jump->OverlapBegin(HazardRig::overlap(bodies[2]->owner()));  // the same visit
    EXPECT_EQ(bodies[2]->velocity(), Vec2(0, 0));
    // After rearm ticks without a touch the visit is over and the pad throws again.
    rig.ticks(jump->rearm);
    jump->OverlapBegin(HazardRig::overlap(bodies[2]->owner()));
    EXPECT_NEAR(bodies[2]->velocity().y, jump->speed, 1e-4f);
    // Weapons and props are not thrown.
    sf::GameObject* sword = rig.object("Sword", {}, blue);
    sword->setLayer(9);
    rig.world().addComponent<sf::RigidBody>(sword);
    for (sf::RigidBody* b : bodies)
        b->setVelocity({});
    // Waiting out the rearm time makes sure the refusal is due to the sword and not to the
    // previous throw.
    rig.ticks(jump->rearm);
    jump->OverlapBegin(HazardRig::overlap(sword));
    EXPECT_EQ(bodies[0]->velocity(), Vec2(0, 0));
}

// --- in the arenas ---

struct WalkCase {
    const char* arena;
    const char* input;  // the blue fighter's stick
    int ticks;
    const char* event;
    const char* name;
};

// Each input is a single line that pushes the stick fully left at tick 60, with no later line to
// release it. The tick counts leave 100 and 140 ticks for the walk.
const WalkCase kWalks[] = {
    {"0", "{\"tick\":60,\"left\":[-1,0]}\n", 160, "explosion", "Mine gauche"},
    {"1", "{\"tick\":60,\"left\":[-1,0]}\n", 200, "jump", "Propulseur gauche"},
};

TEST(Hazards, WalkingIntoAnArenaHazardShowsInTheEvents) {
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(c.name);
        sf::test::TempFolder dir("hazards");
        std::string input = dir.file("walk.jsonl");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the run reads it.
        std::ofstream(input) << c.input;
        std::string ticks = std::to_string(c.ticks);
        AppRun r = RunApp({"--headless", "--mode", "duel", "--arena", c.arena, "--ticks",
                           ticks.c_str(), "--input", input.c_str(), "--events"});
        ASSERT_EQ(r.code, 0) << r.error;
        std::string wanted = std::string("\"event\":\"") + c.event + "\"";
        bool seen = false;
        for (const std::string& l : r.lines)
            if (l.find(wanted) != std::string::npos && l.find(c.name) != std::string::npos)
                seen = true;
        EXPECT_TRUE(seen) << r.text;
    }
}

// Idle fighters drift; waiting for the other player must not walk them into the field's
// mines. The pickaxe drifts outward the fastest (both sides reach +-15 in about 720 ticks).
TEST(Hazards, FightersLeftIdleOnTheFieldSetNoMineOffFor15Seconds) {
    AppRun r = RunApp({"--headless", "--mode", "duel", "--arena", "0", "--weapons", "27,27",
                       "--ticks", "750", "--events"});
    // A run that failed would show no explosion either, so the exit code has to be checked first.
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(r.text.find("\"event\":\"explosion\""), std::string::npos) << r.text;
}

}  // namespace
}  // namespace game::test
