/*
 * Checks how a worn accessory mirrors its sprite to follow its fighter's steering, takes its
 * side's colour, and is picked from the catalogue each fighter carries. The small tests build one
 * accessory in a Sandbox, write the controller's direction by hand and then either call
 * inclineTime directly or let frames pass, so the turning rule and its timer are checked apart.
 * The later tests load the match scene through Game. There the accessory numbers and colours have
 * to be in the game state before the duel loads, because the match reads them while it sets the
 * fighters up.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.hpp"
#include "engine/render/Components.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/Markers.hpp"
#include "state/SkinOrientation.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// A fighter's controller (held still so that only the test writes its direction) and an
// accessory that follows it.
struct Rig : Sandbox {
    PlayerDirection* controller = nullptr;
    SkinOrientation* orient = nullptr;
    sf::Sprite* sprite = nullptr;
    // All settings are in place before the single frame runs, so the accessory does not pass a
    // frame without its controller. The sprite is left unflipped, which is the state the timer
    // test starts from.
    explicit Rig(float orientation, bool xy = false) {
        sf::GameObject* c = object("bout1");
        controller = world().addBehaviour<PlayerDirection>(c);
        controller->setEnabled(false);
        sf::GameObject* a = object("Accessoire");
        sprite = world().addComponent<sf::Sprite>(a);
        orient = world().addBehaviour<SkinOrientation>(a);
        orient->dir = controller;
        orient->orientation = orientation;
        orient->xy = xy;
        frames(1);
    }
    // Reads the one flip that xy selects; the other flip has to be checked separately.
    bool mirrored() const { return orient->xy ? sprite->flipY : sprite->flipX; }
};

// The steps of a case share one rig, because the result depends on what came before. In the first
// case {0, 0} expects false after {1, 0}, but true after {-0.6, 0.8}.
TEST(SkinOrientation, MirrorsAgainstTheFacedSideAndKeepsTheLastStateWhenStill) {
    struct Step {
        Vec2 steer;
        bool mirrored;
    };
    struct Case {
        const char* what;
        // The sign says which way the picture faces as drawn: with 1, steering to -x mirrors it;
        // with -1, steering to +x does.
        float orientation;
        bool xy;
        std::vector<Step> steps;
    } cases[] = {
        {"faces +x",
         1,
         false,
         {{{-1, 0}, true},
          {{1, 0}, false},
          {{0, 0}, false},
          {{-0.6f, 0.8f}, true},
          {{0, 0}, true}}},
        {"faces -x", -1, false, {{{1, 0}, true}, {{-1, 0}, false}, {{0, 0}, false}}},
        {"vertical mirror", 1, true, {{{-1, 0}, true}, {{0.8f, -0.6f}, false}}},
        // Exactly 0.1 towards the faced side changes nothing, either way.
        {"at 0.1 from mirrored", 1, false, {{{-1, 0}, true}, {{0.1f, 0.99f}, true}}},
        {"at 0.1 from plain", 1, false, {{{1, 0}, false}, {{0.1f, 0.99f}, false}}},
        // Below 0.1 counts as turning away, even when slightly towards the faced side.
        {"just under 0.1", 1, false, {{{1, 0}, false}, {{0.05f, 0.99f}, true}}},
    };
    for (const Case& c : cases) {
        Rig rig(c.orientation, c.xy);
        for (const Step& s : c.steps) {
            rig.controller->direction = s.steer;
            // Called by hand with no frame in between, so the behaviour's own timer plays no part
            // in these results.
            rig.orient->inclineTime();
            EXPECT_EQ(rig.mirrored(), s.mirrored)
                << c.what << " steering " << s.steer.x << "," << s.steer.y;
            // mirrored() looks only at flipY here, so a horizontal flip made by mistake would
            // otherwise go unseen.
            if (c.xy) {
                EXPECT_FALSE(rig.sprite->flipX) << c.what;
            }
        }
    }
}

TEST(SkinOrientation, TurnsOnItsOwnEveryFewTenthsOfASecond) {
    Rig rig(1);
    rig.controller->direction = {-1, 0};
    rig.frames(30);  // 0.5 s: the first turn comes at 0.7 s
    EXPECT_FALSE(rig.sprite->flipX);
    // 30 + 15 frames at 60 a second make 0.75 s, just past the first turn at 0.7 s.
    rig.frames(15);
    EXPECT_TRUE(rig.sprite->flipX);
    rig.controller->direction = {1, 0};
    // 25 frames are about 0.42 s, so at least one turn falls inside them whatever the phase of the
    // timer.
    rig.frames(25);  // at most 0.4 s later
    EXPECT_FALSE(rig.sprite->flipX);
}

TEST(SkinOrientation, WithoutAControllerThePictureStaysAsAuthored) {
    Sandbox s;
    sf::GameObject* a = s.object("Accessoire");
    auto* sprite = s.world().addComponent<sf::Sprite>(a);
    // Starts from true, since a sprite wrongly reset to unflipped could not be told from an
    // untouched one if it started at false.
    sprite->flipX = true;
    auto* orient = s.world().addBehaviour<SkinOrientation>(a);
    // The reference is set, but to a behaviour that is no movement controller, so this covers the
    // wrong type rather than an empty reference.
    orient->dir = s.world().addBehaviour<skip>(s.object("not a controller"));
    std::vector<std::string> log;
    sf::SetLogCapture(&log);
    s.frames(1);
    orient->inclineTime();
    orient->inclineTime();
    // The capture points at a local vector, so it has to be taken off before that vector goes
    // away.
    sf::SetLogCapture(nullptr);
    EXPECT_TRUE(sprite->flipX);
    int lines = 0;
    for (const std::string& l : log)
        if (l.find("no fighter's movement controller") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);  // said once, not every turn
}

TEST(SkinOrientation, BodyColouredAccessoryTakesItsSidesColour) {
    Sandbox s;
    GameManager* gm = s.state();
    gm->skinColor = {0.1f, 0.2f, 0.9f, 1};
    gm->skinColor2 = {0.9f, 0.3f, 0.2f, 1};
    // The last case wears the red marker but does not take the body colour, so it must stay white
    // even though a red colour is set.
    struct Case {
        bool red;
        bool take;
        sf::Color expected;
    } cases[] = {{false, true, gm->skinColor},
                 {true, true, gm->skinColor2},
                 {true, false, sf::Color::White()}};
    for (const Case& c : cases) {
        sf::GameObject* a = s.object("Accessoire");
        auto* sprite = s.world().addComponent<sf::Sprite>(a);
        if (c.red)
            s.world().addBehaviour<SkinRouge>(a);
        else
            s.world().addBehaviour<SkinBleu>(a);
        // The marker is already on the object and the flag is set before the frame runs, so both
        // are there when the colour is chosen.
        s.world().addBehaviour<SkinOrientation>(a)->takeBodyColor = c.take;
        s.frames(1);
        EXPECT_EQ(sprite->color, c.expected) << "red " << c.red << " take " << c.take;
    }
}

// The authored catalogue on each fighter, as the match scene loads (before weapon
// assignment picks one): 30 accessories on the head, ten free, the others owned by one bit
// each.
template <class Marker>
void CheckCatalogue(sf::GameObject* fighter, const std::string& head) {
    // ASSERT leaves only this function, so a failure on one fighter does not stop the caller from
    // checking the other.
    ASSERT_NE(fighter, nullptr);
    std::vector<Marker*> markers = fighter->getInChildren<Marker>(true);
    ASSERT_EQ(markers.size(), 30u) << head;
    std::set<int> nums, bits;
    for (Marker* m : markers) {
        sf::GameObject& o = m->gameObject();
        EXPECT_FALSE(o.activeSelf()) << o.path();
        ASSERT_NE(o.parent(), nullptr);
        EXPECT_EQ(o.parent()->name, head) << o.path();
        EXPECT_NE(o.get<Effacable>(), nullptr) << o.path();
        EXPECT_NE(o.get<SkinOrientation>(), nullptr) << o.path();
        // Numbers 0 to 9 are free and give 0. From 10 on the value is num - 9: 10 gives 1 and 29
        // gives 20, hence the 20 distinct values expected below.
        EXPECT_EQ(m->UnlockNum, m->num < 10 ? 0 : m->num - 9) << o.path();
        auto* sprite = o.get<sf::Sprite>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->art, nullptr);
        EXPECT_EQ(sprite->art->name, "accessory_" + std::to_string(m->num));
        nums.insert(m->num);
        if (m->UnlockNum > 0) bits.insert(m->UnlockNum);
    }
    // Thirty different whole numbers with 0 as the smallest and 29 as the largest leave no gap.
    EXPECT_EQ(nums.size(), 30u) << head;
    EXPECT_EQ(*nums.begin(), 0);
    EXPECT_EQ(*nums.rbegin(), 29);
    EXPECT_EQ(bits.size(), 20u) << head;  // no two locked accessories share a bit
}

TEST(Accessories, EachFighterCarriesTheWholeCatalogueOnItsHead) {
    Game g;
    g.duel();
    CheckCatalogue<SkinBleu>(g.find("Perso"), "Tete");
    CheckCatalogue<SkinRouge>(g.find("Perso 2"), "Tete (3)");
    EXPECT_TRUE(g.find("Perso 2")->getInChildren<SkinBleu>(true).empty());
}

// A match on the real data: weapon assignment puts the chosen accessory on each head and
// removes the others; the accessory then turns with its fighter.
TEST(Accessories, TheChosenAccessoryIsWornAndTurnsWithItsFighter) {
    Game g;
    g.boot();
    // The two sides get different numbers, so an assignment that swapped them would show.
    g.state()->AccesorieB = 12;
    g.state()->AccesorieR = 1;
    g.state()->skinColor2 = {0.9f, 0.3f, 0.2f, 1};
    g.duel();
    g.frames(2);
    auto worn = [&](const char* head) {
        std::vector<sf::GameObject*> out;
        for (sf::GameObject* c : g.find(head)->children())
            if (c->get<skin>()) out.push_back(c);
        return out;
    };
    std::vector<sf::GameObject*> blue = worn("Tete"), red = worn("Tete (3)");
    ASSERT_EQ(blue.size(), 1u);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_TRUE(blue[0]->activeInHierarchy());
    EXPECT_EQ(blue[0]->get<SkinBleu>()->num, 12);
    EXPECT_EQ(red[0]->get<SkinRouge>()->num, 1);
    EXPECT_EQ(red[0]->get<sf::Sprite>()->color, g.state()->skinColor2);
    // Each faces the other fighter from the start.
    EXPECT_FALSE(blue[0]->get<sf::Sprite>()->flipX);
    EXPECT_TRUE(red[0]->get<sf::Sprite>()->flipX);
    // 80 ticks are 1.6 s at 50 ticks a second, past the first timed turn, so the starting sides
    // must also hold once the timer has run.
    g.ticks(80);
    EXPECT_FALSE(blue[0]->get<sf::Sprite>()->flipX);
    EXPECT_TRUE(red[0]->get<sf::Sprite>()->flipX);
    g.input().setScriptStick(0, Vec2{-1, 0});
    // 40 ticks are 0.8 s, at least one turn of the timer after the stick goes left.
    g.ticks(40);
    EXPECT_TRUE(blue[0]->get<sf::Sprite>()->flipX);
}

}  // namespace
}  // namespace game::test
