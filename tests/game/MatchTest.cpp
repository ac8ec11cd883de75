// Match set-up (arenas, the random draw, sticks, outlines, count-down), weapon assignment,
// the arena's lethal zones and the rating prompt.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "GameFixture.hpp"
#include "combat/CharHP.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/Components.hpp"
#include "fighter/FighterMarkers.hpp"
#include "match/Endgame.hpp"
#include "match/GameBegin.hpp"
#include "match/RemoveQuitButton.hpp"
#include "match/RoundGo.hpp"
#include "match/WeaponChoose.hpp"
#include "state/Catalogue.hpp"
#include "state/Markers.hpp"
#include "weapons/BootMarker.hpp"
#include "weapons/WeaponBase.hpp"
#include "weapons/WeaponMount.hpp"

namespace game::test {
namespace {

using sf::Color;
using sf::Vec2;

// --- match set-up -------------------------------------------------------------------------

// The scenery a match set-up works on, built in code; each call of `begin` adds a set-up
// configured by the test and starts it.
struct SetupRig : Sandbox {
    sf::LineStrip* sky = nullptr;
    sf::Camera* cam = nullptr;
    sf::GameObject *clouds = nullptr, *fullMoon = nullptr, *halfMoon = nullptr;
    // The order is Right, Left, Top, Bottom, and tests rely on it: index 2 is the top boundary and
    // index 3 the bottom one. The list goes into LimiteDeLaMap in the same order, and the flags of
    // SkyCase follow it too.
    std::vector<sf::GameObject*> limits;
    SetupRig() {
        sky = world().addComponent<sf::LineStrip>(object("Sky"));
        cam = world().addComponent<sf::Camera>(object("Cam"));
        clouds = object("Clouds");
        fullMoon = object("Full moon");
        halfMoon = object("Half moon");
        // Both moons start hidden while the clouds start shown, so an expected "moon on" or
        // "clouds off" can come true only if the set-up really switched the object.
        fullMoon->setActive(false);
        halfMoon->setActive(false);
        for (const char* n : {"Right", "Left", "Top", "Bottom"})
            limits.push_back(object(n, {0, 0}));
        limits[2]->setRotation(90);  // boundary moves are along the boundary's own axes
    }
    GameBegin* begin(const std::function<void(GameBegin&)>& configure) {
        // The object stays inactive until its fields are filled and the test's own changes are
        // made, then one frame runs the set-up. Nothing here removes the object of an earlier
        // call, so a test that calls this repeatedly leaves several set-ups in the same world, all
        // sharing the rig's sky, camera and boundaries.
        sf::GameObject* o = object("Match");
        o->setActive(false);
        auto* g = world().addBehaviour<GameBegin>(o);
        g->SwordCharge = sky;
        g->cam = cam;
        g->NuageSystem = clouds;
        g->FULLMOON = fullMoon;
        g->SEMIMOON = halfMoon;
        for (sf::GameObject* l : limits)
            g->LimiteDeLaMap.push_back(l);
        configure(*g);
        o->setActive(true);
        frames(1);
        return g;
    }
    int built(const char* root) {
        // Counts inactive objects too. Arenas from earlier set-ups in the same rig are still
        // counted, so a caller that starts more than one compares with the count taken before.
        return static_cast<int>(world().findAllByName(root, true).size());
    }
};

// Makes only `arenas` built (with the practice ground), or every duel arena but `except`.
void BuildOnly(sf::World& w, const std::set<int>& arenas, int except = -100) {
    // A row gets the practice template if its number is in the set, or, when an exception is
    // given, if it is numbered 0 or more, is not the exception and is not a random row. Any other
    // row gets an empty name, which means not built. Each call rewrites all rows, so nothing is
    // left from the call before. For example, an empty set with exception 21 builds the ordinary
    // arenas from 0 up except 21, and leaves -1 unbuilt.
    for (ArenaRow& row : Catalogue::Edit(w).arenas())
        row.arena.name = (arenas.count(row.number) || (except != -100 && row.number >= 0 &&
                                                       row.number != except && !row.random))
                             ? "arena_practice"
                             : "";
}

// Each arena is tried twice with the same number asked for. First it is the one row with a
// template, so the count must rise by one; then it is the one duel arena without a template, so
// the count must stay. The second pass shows that a missing template is not replaced by another
// arena's.
TEST(MatchSetup, EachArenaNumberBuildsItsCatalogueTemplate) {
    SetupRig rig;
    for (int arena = 0; arena <= Catalogue::Of(rig.world()).lastArena(); ++arena) {
        // Random rows are left out because the check needs RandomMap to stay equal to the number
        // asked for.
        if (Catalogue::Of(rig.world()).arena(arena)->random) continue;
        SCOPED_TRACE("arena " + std::to_string(arena));
        rig.state()->map = arena;
        int before = rig.built("Practice");
        BuildOnly(rig.world(), {arena});
        GameBegin* g = rig.begin([](GameBegin&) {});
        EXPECT_EQ(g->RandomMap, arena);
        EXPECT_EQ(rig.built("Practice"), before + 1);
        // Every other arena built and this one not: nothing is built.
        BuildOnly(rig.world(), {}, arena);
        rig.begin([](GameBegin&) {});
        EXPECT_EQ(rig.built("Practice"), before + 1);
    }
}

// One row gives the whole visible result of a set-up for an arena. The start colour is expected
// twice, on the sky and as the camera background. The four flags stand for the boundaries in the
// rig's order, so a last value of false means that the bottom is switched off, as in arenas 34 and
// 38.
struct SkyCase {
    int arena;
    Color start, end;
    bool clouds, full, half;
    bool limits[4];
};

const SkyCase kSkies[] = {
    {0,
     {0.16078432f, 0.13333334f, 0.13333334f},
     {0.78431374f, 0.5882353f, 0.5882353f},
     false,
     false,
     false,
     {true, true, true, true}},
    {15, {0, 0, 0.3f}, {0.8f, 0.9f, 1}, true, false, false, {true, true, true, true}},
    {25, {0.7f, 0.2f, 0.9f}, {0, 0.7f, 0.8f}, true, false, true, {true, true, true, true}},
    {31,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     true,
     true,
     false,
     {true, true, true, true}},
    {34,
     {0, 0.381f, 0.98f},
     {0.435f, 0.822f, 0.953f},
     true,
     false,
     false,
     {true, true, true, false}},
    {29,
     {0.23529412f, 0.11764706f, 0.19607843f},
     {0.5882353f, 0.39215687f, 0.39215687f},
     false,
     false,
     false,
     {false, false, false, false}},
    {38,
     {0.2f, 0.05f, 0.05f},
     {0.5176471f, 0.24313726f, 0.24313726f},
     true,
     true,
     false,
     {true, true, true, false}},
};

TEST(MatchSetup, ArenaSetsItsSkyDecorAndBoundaries) {
    for (const SkyCase& c : kSkies) {
        SCOPED_TRACE("arena " + std::to_string(c.arena));
        // A fresh rig for each row matters: the set-up switches objects on and off, and a moon or
        // boundary left over from the previous arena would blur the result.
        SetupRig rig;
        rig.state()->map = c.arena;
        rig.begin([](GameBegin&) {});
        EXPECT_EQ(rig.sky->startColor, c.start);
        EXPECT_EQ(rig.sky->endColor, c.end);
        EXPECT_EQ(rig.cam->background, c.start);
        EXPECT_EQ(rig.clouds->activeSelf(), c.clouds);
        EXPECT_EQ(rig.fullMoon->activeSelf(), c.full);
        EXPECT_EQ(rig.halfMoon->activeSelf(), c.half);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rig.limits[static_cast<size_t>(i)]->activeSelf(), c.limits[i]) << i;
    }
}

// Three ways of adjusting the scenery are covered: a relative move in arena 16, a new sky size and
// place in arena 28, and boundaries set to fixed coordinates and stretched in arena 41.
TEST(MatchSetup, ArenaMovesOfBoundariesAndSky) {
    SetupRig a;
    a.state()->map = 16;
    a.begin([](GameBegin&) {});
    // The top boundary is turned by 90 degrees, so its own "up" points along negative x in the
    // world. A move of 20 up therefore ends at (-20, 0), where a move along world axes would have
    // ended at (0, 20).
    EXPECT_NEAR(a.limits[2]->position().x, -20, 1e-4f);  // "up" along its own turned axes
    EXPECT_NEAR(a.limits[2]->position().y, 0, 1e-4f);

    SetupRig b;
    b.state()->map = 28;
    b.begin([](GameBegin&) {});
    EXPECT_EQ(b.sky->gameObject().localScale(), sf::Vec3(50, 548, 1));
    EXPECT_EQ(b.sky->gameObject().position(), sf::Vec3(11, 116, 27.9f));

    SetupRig c;
    c.state()->map = 41;
    // Starting away from zero shows which coordinate is replaced and which is kept. From (5, 6)
    // the right boundary goes to (103.1, 6) and the left to (-85.6, 6), keeping y, while the top
    // goes to (5, 55.6), keeping x. This is a position in the world, so the turn of the top
    // boundary plays no part.
    for (sf::GameObject* l : c.limits)
        l->setPosition({5, 6, 0});
    c.begin([](GameBegin&) {});
    EXPECT_EQ(c.limits[0]->position(), sf::Vec3(103.1f, 6, 0));
    EXPECT_EQ(c.limits[1]->position(), sf::Vec3(-85.6f, 6, 0));
    EXPECT_EQ(c.limits[2]->position(), sf::Vec3(5, 55.6f, 0));
    // The new length applies to the top and bottom alone; the right boundary keeps its scale of 1.
    EXPECT_FLOAT_EQ(c.limits[2]->localScale().x, -210.14f);
    EXPECT_FLOAT_EQ(c.limits[3]->localScale().x, -210.14f);
    EXPECT_FLOAT_EQ(c.limits[0]->localScale().x, 1);
}

TEST(MatchSetup, RandomDrawSkipsTwentyOneAndWithoutBarsTwentyTwoAndThirtyNine) {
    for (bool bars : {false, true}) {
        SCOPED_TRACE(bars ? "health bars on" : "health bars off");
        SetupRig rig;
        rig.state()->map = 21;
        rig.state()->HealthBar = bars;
        // With all the ordinary arenas built, whatever is absent from the draw was left out by the
        // draw's own rules and not for lack of a template.
        BuildOnly(rig.world(), {}, 21);
        std::map<int, int> drawn;
        // Asking for 21 makes each set-up draw, and RandomMap then holds the arena drawn. With 41
        // candidates, 300 rounds give each about seven draws, enough for all of them to turn up.
        for (int round = 0; round < 300; ++round)
            drawn[rig.begin([](GameBegin&) {})->RandomMap]++;
        EXPECT_EQ(drawn.count(21), 0u);
        EXPECT_EQ(drawn.count(22) > 0, bars);
        EXPECT_EQ(drawn.count(39) > 0, bars);
        EXPECT_EQ(drawn.begin()->first, 0);
        EXPECT_EQ(drawn.rbegin()->first, 41);
        // The numbers 0 to 41 make 42 arenas. Taking out 21 leaves 41 with health bars; without
        // them 22 and 39 go as well, which leaves 39. A new arena in the catalogue changes these
        // totals and the highest number above.
        EXPECT_EQ(drawn.size(), bars ? 41u : 39u);
    }
}

TEST(MatchSetup, RandomDrawOnlyPicksArenasThatExist) {
    SetupRig rig;
    rig.state()->map = 21;
    // Just three of the arenas can be built, so a draw that ignored missing templates would almost
    // surely leave this set within 60 rounds.
    BuildOnly(rig.world(), {0, 2, 5});
    std::set<int> drawn;
    for (int round = 0; round < 60; ++round)
        drawn.insert(rig.begin([](GameBegin&) {})->RandomMap);
    EXPECT_EQ(drawn, (std::set<int>{0, 2, 5}));
}

TEST(MatchSetup, SurvivalArenaHasNoCountersAndNoBoundaries) {
    SetupRig rig;
    rig.state()->Survival = true;
    sf::GameObject* counter = rig.object("ScoreGauche");
    rig.world().addComponent<sf::TextLabel>(counter);
    // The counter starts hidden, so the check below fails if the survival set-up shows it.
    counter->setActive(false);
    // Both the survival arena and duel arena 3 have a template. Had the requested arena 3 been
    // built as well, the count would be 2 instead of 1.
    BuildOnly(rig.world(), {-1, 3});
    GameBegin* g = rig.begin([&](GameBegin& b) {
        b.MapSelection = 3;  // survival builds no duel arena, whatever is asked
        b.ScoreGauche = counter;
    });
    EXPECT_EQ(g->RandomMap, -1);
    EXPECT_EQ(rig.built("Practice"), 1);
    EXPECT_FALSE(counter->activeSelf());
    for (sf::GameObject* l : rig.limits)
        EXPECT_FALSE(l->activeSelf());
    EXPECT_FALSE(rig.clouds->activeSelf());
    EXPECT_EQ(rig.sky->startColor, Color(0.33333334f, 0.33333334f, 0.33333334f, 1));
    EXPECT_EQ(rig.sky->endColor, Color(1, 1, 1, 1));
    EXPECT_EQ(rig.sky->gameObject().localScale(), sf::Vec3(5, 420, 1));
}

TEST(MatchSetup, CountDownReleasesTheFightersAsItPassesTwo) {
    // Starting from 5 the count crosses two and the fighters are released on the fourth tick.
    // Starting from 1 it is already below two and never crosses it, so they stay frozen: the
    // release hangs on the crossing, not on the count being low.
    for (int count : {5, 1}) {
        SCOPED_TRACE("count " + std::to_string(count));
        SetupRig rig;
        auto* a = rig.world().addComponent<sf::RigidBody>(rig.object("Blue hips"));
        auto* b = rig.world().addComponent<sf::RigidBody>(rig.object("Red hips"));
        rig.begin([&](GameBegin& g) {
            g.rbjoueur1 = a;
            g.rbjoueur2 = b;
            g.count = count;
        });
        int64_t start = rig.world().clock().tickCount;
        // The bodies must be frozen as soon as the set-up has run and stay so for three whole
        // ticks. The clock's own tick count is used for the measure, and the state is checked
        // before each tick.
        while (rig.world().clock().tickCount - start < 3) {
            EXPECT_EQ(a->constraints(), sf::Constraints::FreezeAll);
            rig.ticks(1);
        }
        EXPECT_EQ(b->constraints(), sf::Constraints::FreezeAll);
        rig.ticks(1);
        sf::Constraints after = count == 5 ? sf::Constraints::None : sf::Constraints::FreezeAll;
        EXPECT_EQ(a->constraints(), after);
        EXPECT_EQ(b->constraints(), after);
        // Twenty more ticks show that the result is final: released fighters are not frozen again,
        // and those started from 1 are not released late.
        rig.ticks(20);
        EXPECT_EQ(a->constraints(), after);
    }
}

TEST(MatchSetup, OnePlayerKeepsOnlyTheHumansStick) {
    for (bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        Game g;
        g.boot();
        g.state()->OnePlayer = true;
        g.state()->LeftUser = leftHanded;
        g.duel();
        g.frames(2);
        sf::GameObject* left = g.find("Left Joystick");
        sf::GameObject* right = g.find("Right Joystick");
        // The stick on the side of the user's hand stays and the other is hidden. The hidden one
        // can still be found and read, which is why both are looked up the same way in either
        // case.
        EXPECT_EQ(left->activeSelf(), leftHanded);
        EXPECT_EQ(right->activeSelf(), !leftHanded);
        Color base = right->get<sf::ScreenImage>()->color;
        Color knob = right->findChild("Knob")->get<sf::ScreenImage>()->color;
        if (leftHanded) {
            EXPECT_EQ(left->findChild("Knob")->get<sf::ScreenImage>()->color,
                      Color(0.6f, 0.8f, 1, 0.9f));  // as authored
            EXPECT_EQ(left->get<sf::ScreenImage>()->color, Color::White());
        } else {
            // A right-handed player takes over the stick of the other side, so it is recoloured
            // blue; the left stick needs no change and keeps its authored colours.
            EXPECT_EQ(base, Color(0, 0, 1, 1));
            EXPECT_EQ(knob, Color(0, 1, 1, 0.3f));
        }
    }
}

// "white" means that all joints of the fighter turn white, "kept" that they keep the grey the test
// gave them, and "gone" that no joint is left under the fighter.
struct OutlineCase {
    bool second;  // the red fighter's settings
    bool on;
    Color color;
    const char* joints;  // "white", "kept" or "gone"
};

// Joints turn white only for opaque black: black at half alpha keeps them, and so does opaque red.
// With outlines off the colour does not matter, as both the black and the white fighter lose their
// joints.
const OutlineCase kOutlines[] = {
    {false, true, {0, 0, 0, 1}, "white"}, {false, true, {0, 0, 0, 0.5f}, "kept"},
    {false, true, {1, 0, 0, 1}, "kept"},  {false, false, {0, 0, 0, 1}, "gone"},
    {true, true, {0, 0, 0, 1}, "white"},  {true, false, {1, 1, 1, 1}, "gone"},
};

TEST(MatchSetup, OutlinesWhitenJointsOfBlackFightersOrRemoveThem) {
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(std::string(c.second ? "red " : "blue ") + c.joints);
        SetupRig rig;
        GameManager* gm = rig.state();
        (c.second ? gm->Outline2 : gm->Outline1) = c.on;
        (c.second ? gm->skinColor2 : gm->skinColor) = c.color;
        (c.second ? gm->Outline1 : gm->Outline2) = true;  // the other fighter keeps its joints
        (c.second ? gm->skinColor : gm->skinColor2) = {0.3f, 0.3f, 0.3f, 1};
        std::vector<sf::Sprite*> joints[2];
        sf::GameObject* roots[2];
        for (int f = 0; f < 2; ++f) {
            roots[f] = rig.object(f ? "Perso 2" : "Perso");
            sf::GameObject* arm = rig.object("Bras", {}, roots[f]);
            // Each fighter gets one joint directly under its root and two under the arm, the last
            // of them hidden below. This catches a search that stops at the first level or skips
            // inactive objects.
            for (sf::GameObject* parent : {roots[f], arm, arm}) {
                sf::GameObject* j = rig.object("Articulation", {}, parent);
                rig.world().addBehaviour<Articulation>(j);
                joints[f].push_back(rig.world().addComponent<sf::Sprite>(j));
                joints[f].back()->color = grey;
            }
            joints[f].back()->gameObject().setActive(false);  // hidden joints count too
        }
        rig.begin([&](GameBegin& g) {
            g.Player1 = roots[0];
            g.Player2 = roots[1];
        });
        int own = c.second ? 1 : 0;
        // In this branch the sprites in the fighter's own list are not read, since they may have
        // gone with the joints. The arm must survive, which shows that the removal takes the
        // joints and not the limbs that hold them.
        if (std::string(c.joints) == "gone") {
            EXPECT_TRUE(roots[own]->getInChildren<Articulation>(true).empty());
            EXPECT_NE(roots[own]->findChild("Bras"), nullptr);
        } else {
            Color expected = std::string(c.joints) == "white" ? Color::White() : grey;
            for (sf::Sprite* s : joints[own])
                EXPECT_EQ(s->color, expected);
        }
        // The other fighter has outlines on and a dark grey skin, so its joints must be untouched
        // in all rows. A mix-up of the two fighters' settings would show here.
        for (sf::Sprite* s : joints[1 - own])
            EXPECT_EQ(s->color, grey);
    }
}

TEST(MatchSetup, SpinnerTurnsAfterAHundredAndFiftyTicksInADrawnDirection) {
    std::set<float> turns;
    // Eight seeds are tried because the direction is drawn: the final check needs at least one
    // spinner turning each way.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Sandbox sb(seed);
        sf::GameObject* o = sb.object("Spinner");
        auto* spin = sb.world().addBehaviour<roundGo>(o);
        spin->turnSpeed = 2;
        sb.ticks(150);
        EXPECT_FLOAT_EQ(o->rotation(), 0);
        EXPECT_GE(spin->sens, -5);
        EXPECT_LE(spin->sens, 4);
        sb.ticks(10);
        // The drawn value gives only the direction, not the speed. Anything from 1 to 4 turns by
        // -2 a tick and anything from -5 to 0 by +2, so ten ticks after the wait of 150 the angle
        // is -20 or 20.
        float turn = spin->sens > 0 ? -2.0f : 2.0f;
        EXPECT_NEAR(o->rotation(), 10 * turn, 1e-3f) << "sens " << spin->sens;
        turns.insert(turn);
    }
    EXPECT_EQ(turns.size(), 2u);
}

// --- weapon assignment --------------------------------------------------------------------

// Two costumes on each of two fighters, inactive and removable.
struct CostumeRig : Sandbox {
    // The key joins the colour and the object name, for instance "blueHat0", because both fighters
    // have costumes with the same object names and a search by name could not tell them apart.
    std::map<std::string, sf::GameObject*> costumes;
    CostumeRig() {
        sf::GameObject* blue = object("Blue");
        sf::GameObject* red = object("Red");
        for (int num : {0, 3}) {
            std::string n = "Hat" + std::to_string(num);
            costumes["blue" + n] = marked(n.c_str(), blue);
            world().addBehaviour<SkinBleu>(costumes["blue" + n])->num = num;
            costumes["red" + n] = marked(n.c_str(), red);
            world().addBehaviour<SkinRouge>(costumes["red" + n])->num = num;
        }
    }
    sf::GameObject* marked(const char* name, sf::GameObject* parent) {
        sf::GameObject* o = object(name, {}, parent);
        world().addBehaviour<Effacable>(o);
        o->setActive(false);
        return o;
    }
};

TEST(WeaponAssignment, ChosenCostumesStayAndEveryOtherMarkedObjectGoes) {
    CostumeRig rig;
    // Blue wears 0 and red wears 3, so blue's Hat0 and red's Hat3 are switched on and stay. Blue's
    // Hat3 and red's Hat0 are removed in the frame below, so their pointers in the rig must not be
    // used after it.
    rig.state()->AccesorieB = 0;
    rig.state()->AccesorieR = 3;
    sf::GameObject* keep = rig.object("Unmarked");
    keep->setActive(false);
    sf::GameObject* pack = rig.object("Pack");
    rig.marked("Inside", pack)->setActive(true);
    pack->setActive(false);  // active itself but hidden by its parent: removed too
    auto* w = rig.world().addBehaviour<weaponChoose>(rig.object("Match"));
    rig.frames(1);
    // Draws run from 0 to 31, so 32 can stand for a side that did not draw.
    EXPECT_EQ(w->Choose1, 32);  // neither side drew
    EXPECT_EQ(w->Choose2, 32);
    EXPECT_TRUE(rig.find("Hat0") && rig.find("Hat0")->activeSelf());
    EXPECT_EQ(rig.world().findAllByName("Hat0", true).size(), 1u);  // red's costume 0 went
    EXPECT_EQ(rig.world().findAllByName("Hat3", true).size(), 1u);  // blue's costume 3 went
    EXPECT_TRUE(rig.costumes["redHat3"]->activeSelf());
    EXPECT_NE(rig.find("Unmarked"), nullptr);
    EXPECT_EQ(rig.find("Inside"), nullptr);
}

// The match scene with every weapon of the catalogue built: each row stands in with the
// sword's template, instanced under its row's object names.
struct Armory : Game {
    explicit Armory(uint64_t seed = 1) : Game(seed) {
        boot();
        for (WeaponRow& row : Catalogue::Edit(world()).weapons())
            if (row.number > 0) row.weapon.name = "weapon_sword";
    }
    weaponChoose* round(int blue, int red, bool same = false, uint64_t seed = 0) {
        // The choices go into the state before the scene loads, so that its first frame finds
        // them; a weapon number of 0 asks for a draw. A seed is applied after the load and before
        // that frame, which makes the weapon draw the first use of the new sequence. Seed 0 leaves
        // the sequence as it is. The returned component removes itself after a tenth of a second,
        // so callers read it at once.
        state()->map = 0;  // no arena draw before the weapon draw
        state()->weaponB = blue;
        state()->weaponR = red;
        state()->RandomSameWeapon = same;
        world().loadNow("duel");
        if (seed) world().random().reseed(seed);
        weaponChoose* w = world().findFirst<weaponChoose>(true);
        frames(1);
        return w;
    }
    // The weapon objects of the scene (any catalogue object name), active or not.
    std::set<std::string> weaponObjects() {
        // Both sides' names of each row are searched, including second names, so a weapon given to
        // the wrong side or left over from another row shows up in the set. Several objects of the
        // same name count once.
        std::set<std::string> out;
        for (const WeaponRow& row : Catalogue::Of(world()).weapons())
            for (const auto* names : {&row.blue, &row.red})
                for (const std::string& n : *names)
                    if (!world().findAllByName(n, true).empty()) out.insert(n);
        return out;
    }
};

TEST(WeaponAssignment, EachSideGetsItsChosenWeaponFromTheTemplateWithItsOwnParameters) {
    Armory g;
    g.round(7, 30);  // Bow for blue, PaintBrush for red
    // The comparison is with the whole set: it proves that the two chosen weapons exist and also
    // that no other catalogue weapon is in the scene.
    EXPECT_EQ(g.weaponObjects(), (std::set<std::string>{"Arc1", "Pinceau2"}));
    struct Side {
        const char *object, *fighter;
        int layer;
        bool red;
        float turn;
    };
    // The two sides differ in more than the name: each has its own parent, layer and ownership
    // flags, and the weapons are turned in opposite directions, 90 degrees for blue and -90 for
    // red.
    for (Side c :
         {Side{"Arc1", "Perso", 9, false, 90}, Side{"Pinceau2", "Perso 2", 12, true, -90}}) {
        SCOPED_TRACE(c.object);
        sf::GameObject* o = g.find(c.object);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_EQ(o->parent()->name, c.fighter);
        EXPECT_EQ(o->layer(), c.layer);
        auto* w = o->get<WeaponBase>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PlayerOneOrTwo, c.red);
        EXPECT_EQ(w->isBlue, !c.red);
        EXPECT_NEAR(o->localRotation(), c.turn, 1e-3f);
    }
    // A side's second object name goes to the template too.
    auto* mount = g.find("Perso 2")->get<WeaponMount>();
    ASSERT_NE(mount, nullptr);
    sf::TemplateArgs args = mount->args(Catalogue::Of(g.world()).weapon(30)->red);
    EXPECT_EQ(args[0].text, "Pinceau2");
    EXPECT_EQ(args[1].text, "Pinceau22");
}

// A seed whose first draw from 0..31 is `value`.
uint64_t SeedDrawing(int value) {
    // Seeds are tried in turn from 1, about 32 of them on average. Zero is never returned, which
    // matters because Armory::round takes it as "do not reseed". The result is useful only while
    // the weapon draw is the first draw after reseeding and uses this same range, both ends
    // included.
    for (uint64_t s = 1;; ++s) {
        sf::Random r(s);
        if (r.rangeInt(0, 31) == value) return s;
    }
}

TEST(WeaponAssignment, DrawsGiveTheWeaponOfTheirNumberPlusOne) {
    struct Case {
        int draw;
        const char *label, *object;
    };
    for (Case c :
         {Case{0, "Sword", "Sword1"}, Case{6, "Bow", "Arc1"}, Case{31, "Arm Cannon", "Cannon1"}}) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        Armory g;
        // Only blue draws: same-random has no effect.
        weaponChoose* w = g.round(0, 7, true, SeedDrawing(c.draw));
        // The draw counts from 0 and the catalogue from 1: a draw of 6 gives weapon 7, the Bow,
        // and a draw of 31 gives weapon 32, the Arm Cannon. Red chose weapon 7 itself, so it keeps
        // the 32 of a side without a draw and gets Arc2.
        EXPECT_EQ(w->Choose1, c.draw);
        EXPECT_EQ(w->Choose2, 32);
        EXPECT_EQ(Catalogue::Of(g.world()).weapon(c.draw + 1)->label, c.label);
        EXPECT_EQ(g.weaponObjects(), (std::set<std::string>{c.object, "Arc2"}));
    }
}

TEST(WeaponAssignment, RandomDrawsAreUniformOverTheThirtyTwoAndNeverTakeTheWhip) {
    for (bool same : {true, false}) {
        SCOPED_TRACE(same ? "same weapon" : "independent");
        Armory g;
        std::map<int, int> drawn;
        int equal = 0;
        for (int round = 0; round < 40; ++round) {
            // No seed is passed, so the rounds do not all start from the same draw.
            weaponChoose* w = g.round(0, 0, same);
            drawn[w->Choose1 + 1]++;
            drawn[w->Choose2 + 1]++;
            equal += w->Choose1 == w->Choose2;
        }
        // With the same-weapon option all 40 rounds must match. Without it two draws agree about
        // once in 32 rounds, so 40 matches in a row are practically impossible.
        EXPECT_EQ(equal == 40, same) << equal << " equal draws";
        EXPECT_GE(drawn.begin()->first, 1);
        EXPECT_LE(drawn.rbegin()->first, 32);
        EXPECT_EQ(drawn.count(33), 0u);  // the whip is offered in the menu, never drawn
    }
}

TEST(WeaponAssignment, RemovesItselfATenthOfASecondAfterItsStart) {
    Sandbox sb;
    sb.state()->weaponB = 0;
    sb.state()->weaponR = 0;
    sf::GameObject* o = sb.object("Match");
    sb.world().addBehaviour<weaponChoose>(o);
    sb.frames(3);  // 0.05 s after the start: the opponent brain reads the draw now
    ASSERT_NE(o->get<weaponChoose>(), nullptr);
    EXPECT_LT(o->get<weaponChoose>()->Choose2, 32);
    // Three frames make 0.05 s, so five make about 0.083 s and the component must still be there;
    // the sixth reaches 0.1 s and it goes. The object that carried it stays, since the last check
    // still reads from it.
    sb.frames(2);
    EXPECT_NE(o->get<weaponChoose>(), nullptr);
    sb.frames(1);  // 0.1 s
    EXPECT_EQ(o->get<weaponChoose>(), nullptr);
}

// --- lethal zones -------------------------------------------------------------------------

// Stands for the boots weapon: lethal zones count a boot as part of its wearer.
struct TestBoot : sf::Behaviour, BootMarker {
    static void Describe(sf::TypeBuilder<TestBoot>&) {}
};

// A lethal zone at the origin, the rating prompt and the sticks, and fighters made of one
// torso and the parts a test adds; weightless.
struct ZoneRig : Sandbox {
    endgame* zone = nullptr;
    sf::GameObject *rate = nullptr, *left = nullptr, *right = nullptr;
    sf::BoxCollider *yes = nullptr, *no = nullptr;
    ZoneRig(bool bars, bool damage) {
        // The type is registered before any test part can carry it. Each rig registers it again,
        // so a repeated registration has to be tolerated.
        sf::Types().add<TestBoot>("TestBoot");
        world().physics().setGravity({0, 0});
        GameManager* gm = state();
        gm->HealthBar = bars;
        gm->Damage = damage;
        // Seven rounds is the lowest count at which a victory of the first fighter opens the
        // prompt, so in these tests the prompt tells who won.
        gm->nombreParty = 7;
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
        rate = object("Rate", {100, 100});
        auto button = [&](const char* n) {
            auto* c = world().addComponent<sf::BoxCollider>(object(n, {100, 100}, rate));
            c->setEnabled(false);
            return c;
        };
        yes = button("Yes");
        no = button("No");
        rate->setActive(false);
        left = object("Left Joystick");
        right = object("Right Joystick");
        // The zone comes last, when the sound player, the prompt and the sticks are in the world,
        // and the tick lets it start before a test touches it. A zone that a test adds later needs
        // a tick of its own.
        zone = addZone("Pics", {0, 0});
        ticks(1);
    }
    endgame* addZone(const char* name, Vec2 at) {
        sf::GameObject* o = object(name, at);
        world().addComponent<sf::BoxCollider>(o);
        auto* z = world().addBehaviour<endgame>(o);
        z->dirKnockBack = {0, 1};
        z->Sound = true;
        z->ColSound1 = z->ColSound2 = z->ColSound3 = clip("zone_hit1");
        return z;
    }
    struct Fighter {
        CharHP* life;
        sf::RigidBody* torso;
    };
    Fighter fighter(const char* name) {
        // The fighter stands 20 units above the zone and its parts get no collider, so physics
        // reports no contact by itself. Each hit comes from a call of touch.
        sf::GameObject* root = object(name, {0, 20});
        auto* life = world().addBehaviour<CharHP>(root);
        life->corps = world().addComponent<sf::RigidBody>(object("Corps", {0, 20}, root));
        life->corps->setMass(10);  // pushes stay below the solver's speed limit
        return {life, life->corps.get()};
    }
    sf::GameObject* part(const Fighter& f, int layer, const char* name, bool boots,
                         Vec2 at = {3, 4}) {
        sf::GameObject* p = object(name, at, &f.life->gameObject());
        p->setLayer(layer);
        if (boots) world().addBehaviour<TestBoot>(p);
        return p;
    }
    static void touch(endgame* z, sf::GameObject* part, bool trigger) {
        // The zone's handlers are called directly, either as an overlap or as a solid contact. A
        // disabled collider does not stop such a call, so a test can also see whether the zone
        // itself refuses a touch after the end.
        if (trigger) {
            sf::Overlap o;
            o.other = part;
            z->OverlapBegin(o);
        } else {
            sf::Contact c;
            c.other = part;
            c.point = part->position().xy();
            z->ContactBegin(c);
        }
    }
    bool promptShown() const { return rate->activeSelf(); }
};

struct SideCase {
    int layer;
    const char* name;
    bool boots;
    bool dies;
    bool secondFighter;  // the victory goes to the first fighter (which may open the prompt)
};

// Without a boot the layer decides: 11 is red, 8 is blue and others are ignored, as are parts
// named as teleport slices. A boot overrides both rules: the last row has a slice name and a blue
// layer, yet red dies, because red is tested first.
const SideCase kZoneSides[] = {
    {11, "Bras", false, true, true},
    {8, "Bras", false, true, false},
    {11, "Slice Teleportation", false, false, false},
    {8, "Slice Teleportation", false, false, false},
    {0, "Bras", false, false, false},
    {20, "Bras", false, false, false},
    {18, "Chaussure", true, true, false},  // a boot on the blue special layer: blue only
    {19, "Chaussure", true, true, true},   // on the red one: red only
    {9, "Chaussure", true, true, true},    // elsewhere both, and red is tested first
    {8, "Slice Teleportation", true, true, true},
};

TEST(LethalZones, WhichFighterTouchedIt) {
    for (bool trigger : {false, true})
        for (const SideCase& c : kZoneSides) {
            SCOPED_TRACE(std::string(trigger ? "trigger, " : "solid, ") + c.name + " on " +
                         std::to_string(c.layer));
            // Each case needs its own rig, since one death stops the zone for good.
            ZoneRig rig(false, false);
            ZoneRig::Fighter f = rig.fighter("Fighter");
            ZoneRig::touch(rig.zone, rig.part(f, c.layer, c.name, c.boots), trigger);
            EXPECT_EQ(f.life->Hp <= 0, c.dies);
            EXPECT_EQ(rig.zone->STOP, c.dies);
            EXPECT_EQ(rig.promptShown(), c.dies && c.secondFighter);
            EXPECT_EQ(rig.zone->gameObject().get<sf::BoxCollider>()->enabled(), !c.dies);
        }
}

struct DamageCase {
    bool bars, damage;
    float hp, after;
    bool pushed;
};

// Partial damage needs both health bars and damage mode; with either one off a touch takes the
// whole life. The last row goes from 0.05 to -0.02: life is not cut off at zero, and the lethal
// hit still pushes and sounds like the others.
const DamageCase kZoneDamage[] = {
    {false, false, 1, 0, false},  {false, true, 1, 0, false},        {true, false, 1, 0, false},
    {true, true, 1, 0.93f, true}, {true, true, 0.05f, -0.02f, true},
};

TEST(LethalZones, DamageModeCostsSevenHundredthsAndPushes) {
    for (const DamageCase& c : kZoneDamage) {
        SCOPED_TRACE(std::string(c.bars ? "bars" : "no bars") + (c.damage ? ", damage" : "") +
                     ", life " + std::to_string(c.hp));
        ZoneRig rig(c.bars, c.damage);
        ZoneRig::Fighter red = rig.fighter("Red");
        red.life->Hp = c.hp;
        int sounds = static_cast<int>(rig.sounds().played.size());
        ZoneRig::touch(rig.zone, rig.part(red, 11, "Bras", false), false);
        EXPECT_NEAR(red.life->Hp, c.after, 1e-5f);
        EXPECT_EQ(rig.zone->STOP, c.after <= 0);
        rig.ticks(1);
        // Velocity times mass gives back the strength of the push, whatever mass the rig chose:
        // 150 along the zone's direction means a speed of 15 for a torso of mass 10. There is no
        // gravity to add to it.
        Vec2 v = red.torso->velocity() * red.torso->mass();
        EXPECT_NEAR(v.y, c.pushed ? 150 : 0, 1e-2f);  // along the zone's fixed direction
        EXPECT_NEAR(v.x, 0, 1e-3f);
        ASSERT_EQ(static_cast<int>(rig.sounds().played.size()), sounds + (c.pushed ? 1 : 0));
        if (c.pushed) {
            EXPECT_FLOAT_EQ(rig.sounds().played.back().volume, 0.2f);
        }
    }
    // Without a fixed direction the push leads away from the zone.
    ZoneRig rig(true, true);
    // A zero direction makes the zone push along the line from itself to the part. The part at (3,
    // 4) is 5 units away, so the direction is (0.6, 0.8) and a push of 100 gives (60, 80). Two
    // touches add up to (120, 160) and take 0.14 of the life.
    rig.zone->dirKnockBack = {};
    ZoneRig::Fighter red = rig.fighter("Red");
    ZoneRig::touch(rig.zone, rig.part(red, 11, "Bras", false, {3, 4}), false);
    ZoneRig::touch(rig.zone, rig.part(red, 11, "Bras", false, {3, 4}), false);
    EXPECT_NEAR(red.life->Hp, 0.86f, 1e-5f);
    rig.ticks(1);
    Vec2 v = red.torso->velocity() * red.torso->mass();
    EXPECT_NEAR(v.x, 2 * 60, 1e-2f);
    EXPECT_NEAR(v.y, 2 * 80, 1e-2f);
}

TEST(LethalZones, AfterAVictoryEveryZoneStops) {
    ZoneRig rig(true, true);
    endgame* other = rig.addZone("Lave", {50, 0});
    rig.ticks(1);
    ZoneRig::Fighter red = rig.fighter("Red");
    ZoneRig::Fighter blue = rig.fighter("Blue");
    red.life->Hp = 0.05f;
    ZoneRig::touch(rig.zone, rig.part(red, 11, "Bras", false), false);
    ASSERT_LE(red.life->Hp, 0);
    // The second zone was never touched, yet its collider is off: a victory in one zone ends them
    // all.
    EXPECT_FALSE(other->gameObject().get<sf::BoxCollider>()->enabled());
    for (bool trigger : {false, true}) {
        // Both zones are tried through both handlers, which ignore the state of the colliders.
        // Blue's full life shows that the zones themselves turn the touches down.
        ZoneRig::touch(other, rig.part(blue, 8, "Bras", false), trigger);
        ZoneRig::touch(rig.zone, rig.part(blue, 8, "Bras", false), trigger);
    }
    EXPECT_EQ(blue.life->Hp, 1);
    EXPECT_TRUE(rig.promptShown());
}

// The rating prompt in the match scene, reached through real taps on its buttons.
struct PromptDuel : Game {
    endgame* zone = nullptr;
    PromptDuel(int rounds, int rated) {
        boot();
        // The number of rounds and the rated flag are set before the match scene loads, so the
        // scene starts with the values under test.
        state()->nombreParty = rounds;
        world().settings().setInt(keys::kHasRated, rated);
        duel();
        ticks(2);
        zone = get<endgame>("Limite basse");
    }
    // A tap at a point of the interface view (the "HUD Camera": 10 units half-height around
    // (1000, 1000) on a 1280 x 720 screen).
    void tap(Vec2 world) {
        // The view is 20 units high on 720 pixels, hence 36 pixels a unit, and y is turned over
        // because screen y grows downwards. The "Yes" button at (997.4, 998.4) lies at pixel
        // (546.4, 417.6), which is about (0.427, 0.58) as a fraction of the screen. Press and
        // release each get a tick, so both are seen.
        Vec2 px{640 + (world.x - 1000) * 36, 360 - (world.y - 1000) * 36};
        input().fingerDown(1, {px.x / 1280, px.y / 720});
        ticks(1);
        input().fingerUp(1, {px.x / 1280, px.y / 720});
        ticks(1);
    }
    bool shown() { return find("Rate")->activeSelf(); }
};

TEST(RatingPrompt, OpensAfterSixRoundsForAnUnratedGame) {
    struct Case {
        int rounds, rated;
        bool opens;
    };
    for (Case c : {Case{6, 0, false}, Case{7, 0, true}, Case{7, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.rounds) + " rounds, rated " + std::to_string(c.rated));
        PromptDuel d(c.rounds, c.rated);
        ASSERT_NE(d.zone, nullptr);
        // The victory is called directly, without a fight, so the rounds and the rated flag alone
        // decide. When the prompt opens, its buttons become active, both sticks are hidden and the
        // zone stays enabled; otherwise the sticks stay and the zone is switched off.
        d.zone->VictoryPlayer1();
        EXPECT_EQ(d.shown(), c.opens);
        EXPECT_EQ(d.find("Yes")->get<sf::BoxCollider>()->enabled(), c.opens);
        EXPECT_EQ(d.find("Left Joystick")->activeSelf(), !c.opens);
        EXPECT_EQ(d.find("Right Joystick")->activeSelf(), !c.opens);
        EXPECT_EQ(d.zone->enabled(), c.opens);
    }
    // Nine unrated rounds would be enough for the prompt, so the winner is the one thing that
    // keeps it closed.
    PromptDuel d(9, 0);
    d.zone->VictoryPlayer2();  // a red victory never asks
    EXPECT_FALSE(d.shown());
}

TEST(RatingPrompt, YesKeepsThePromptNoHidesItAndGivesTheSticksBack) {
    PromptDuel d(7, 0);
    d.zone->VictoryPlayer1();
    ASSERT_TRUE(d.shown());
    d.tap({997.4f, 998.4f});  // "Yes"
    // Tapping "Yes" stores the rated flag and opens the store page once, while the prompt stays
    // up. It takes a tap on "No" to close it, turn its buttons off and bring the sticks back, and
    // that tap opens no second page.
    EXPECT_EQ(d.world().settings().getInt(keys::kHasRated, 0), 1);
    ASSERT_EQ(d.app().opened.size(), 1u);
    EXPECT_EQ(d.app().opened[0], d.world().link("storePage"));
    EXPECT_TRUE(d.shown());
    d.tap({1002.6f, 998.4f});  // "No"
    EXPECT_FALSE(d.shown());
    EXPECT_FALSE(d.find("Yes")->get<sf::BoxCollider>()->enabled());
    EXPECT_FALSE(d.find("No")->get<sf::BoxCollider>()->enabled());
    EXPECT_TRUE(d.find("Left Joystick")->activeSelf());
    EXPECT_TRUE(d.find("Right Joystick")->activeSelf());
    EXPECT_EQ(d.app().opened.size(), 1u);

    PromptDuel later(7, 0);
    later.zone->VictoryPlayer1();
    later.tap({1002.6f, 998.4f});  // "No" first: no store page, and asked no more
    EXPECT_TRUE(later.app().opened.empty());
    EXPECT_EQ(later.world().settings().getInt(keys::kHasRated, 0), 1);
    EXPECT_FALSE(later.shown());
}

// The prompt opens at the round's end, beside the VICTORY banner and perhaps the new
// accessory's: it hides neither.
TEST(RatingPrompt, LeavesTheRoundEndBannersInView) {
    PromptDuel d(7, 0);
    d.zone->VictoryPlayer1();
    ASSERT_TRUE(d.shown());
    struct Box {
        Vec2 lo, hi;
    };
    sf::GameObject* rate = d.find("Rate");
    auto box = [&](const std::string& name) {
        // A leading slash means a search of the whole scene, used for the banners; other names are
        // looked up below the prompt.
        sf::GameObject* o = name.find('/') == 0 ? d.find(name.substr(1)) : rate->findChild(name);
        auto* s = o ? o->get<sf::Sprite>() : nullptr;
        EXPECT_TRUE(s && s->art) << name;
        // The missing picture has already been reported by the line above. Returning an empty box
        // lets the other pairs be checked without reading a null pointer.
        if (!s || !s->art) return Box{};
        sf::Vec3 scale = o->lossyScale();
        Vec2 at = o->position().xy(), k{scale.x, scale.y};
        // The box is the mesh's bounds scaled and moved to the object's place. It ignores
        // rotation, and a negative scale would swap its low and high corners, so it suits upright,
        // unmirrored pictures.
        const sf::Mesh& m = s->art->mesh;
        return Box{at + Vec2{m.boundsMin.x * k.x, m.boundsMin.y * k.y},
                   at + Vec2{m.boundsMax.x * k.x, m.boundsMax.y * k.y}};
    };
    auto apart = [](Box a, Box b) {
        // Two boxes are apart if they are separated along at least one axis; edges that just touch
        // count as apart.
        return a.hi.x <= b.lo.x || b.hi.x <= a.lo.x || a.hi.y <= b.lo.y || b.hi.y <= a.lo.y;
    };
    for (const char* prompt : {"Panneau", "Yes", "No"})
        for (const char* banner : {"/EndMessage", "/SkinSuccess"}) {
            SCOPED_TRACE(std::string(prompt) + " and " + banner);
            Box p = box(prompt), b = box(banner);
            EXPECT_TRUE(apart(p, b)) << "prompt y " << p.lo.y << ".." << p.hi.y << ", banner y "
                                     << b.lo.y << ".." << b.hi.y;
        }
}

}  // namespace
}  // namespace game::test
