/*
 * Drives the menu with simulated taps and checks its pages, its selection arrows and what it hands
 * to the match. Many tests write a starting value into `MenuManager`, tap a button so that the
 * real handler runs, then read back the field, the label and the visible objects. Choices stay in
 * the menu until an accepted Go copies them to the `GameManager`, whereas the effects switch and
 * the options panel change that state at once. Mode buttons lock the menu for a while, so tests
 * wait some frames between page changes.
 */
#include <gtest/gtest.h>

#include "MenuFixture.hpp"
#include "menus/MenuMarkers.hpp"
#include "menus/MenuTables.hpp"
#include "menus/ParamManager.hpp"
#include "state/Markers.hpp"

namespace game::test {
namespace {

// Gives null both for a missing object and for one without a sprite, so callers assert on the
// result before using it.
sf::Sprite* SpriteOf(sf::World& w, const std::string& name) {
    sf::GameObject* o = w.find(name);
    return o ? o->get<sf::Sprite>() : nullptr;
}

// The selection page of one player against the computer.
struct OnePlayerMenu : MenuGame {
    // `tapMode` also waits out the lock of the mode buttons, so a test can tap on the selection
    // page straight away.
    OnePlayerMenu() { tapMode("Un Joueur"); }
};

TEST(Menu, FirstPageThenSelectionPage) {
    MenuGame g;
    EXPECT_TRUE(g.shown("Modes"));
    EXPECT_FALSE(g.shown("Blue Panel"));
    g.tapMode("Un Joueur");
    MenuManager* m = &g.menu();
    EXPECT_TRUE(m->OnePlayer);
    EXPECT_FALSE(m->Survival);
    EXPECT_FALSE(g.shown("Modes"));
    EXPECT_FALSE(g.shown("sonM"));
    for (const char* page :
         {"Blue Panel", "Red Panel", "Map Selection", "Home", "Param", "AiLevel"})
        EXPECT_TRUE(g.shown(page)) << page;
    EXPECT_EQ(m->textLevelAi->text, "CPU Lv5");
    EXPECT_EQ(g.lastSound(), "press");
}

// The level wraps from 9 to 1 and skips 0; a stored 0 also steps to 1.
TEST(Menu, AiLevelCyclesOneToNine) {
    struct Case {
        int before, after;
    } cases[] = {{9, 1}, {0, 1}, {4, 5}};
    OnePlayerMenu g;
    for (const Case& c : cases) {
        g.menu().AiLevel = c.before;
        g.tap("AiLevel");
        EXPECT_EQ(g.menu().AiLevel, c.after) << c.before;
        EXPECT_EQ(g.menu().textLevelAi->text, "CPU Lv" + std::to_string(c.after));
    }
}

// Battle arenas run from 0 to 41 and wrap at both ends. Survival has just -1 and -2, so either
// arrow moves to the other one.
TEST(Menu, ArenaArrowsWrapAndSurvivalFlipsBetweenItsTwoArenas) {
    struct Case {
        bool survival;
        const char* arrow;
        int before, after;
    } cases[] = {{false, "map+", 41, 0}, {false, "map-", 0, 41}, {false, "map+", 7, 8},
                 {true, "map+", -1, -2}, {true, "map+", -2, -1}, {true, "map-", -1, -2},
                 {true, "map-", -2, -1}};
    OnePlayerMenu g;
    MenuManager* m = &g.menu();
    for (const Case& c : cases) {
        // The flag is set directly, without going through the survival page, because it decides
        // which of the two arena fields an arrow changes.
        m->Survival = c.survival;
        (c.survival ? m->mapSurvival : m->mapBattle) = c.before;
        g.tap(c.arrow);
        int now = c.survival ? m->mapSurvival : m->mapBattle;
        EXPECT_EQ(now, c.after) << c.arrow << " from " << c.before;
        // Exactly the preview of the arena on show is active.
        int previews = 0;
        // Passing false limits the search to active previews, so a second one left on would fail
        // both the number check and the count.
        for (game::map* p : g.world().findAll<game::map>(false)) {
            EXPECT_EQ(p->MapNum, c.after);
            ++previews;
        }
        EXPECT_EQ(previews, 1);
    }
}

// Weapons run from 0 (Random) to 33 and wrap. The label size depends on the weapon: "Whip" gets
// 29, "Arm Cannon" 21 and "Boxing Gloves" 17.
TEST(Menu, WeaponLabelsAndTheSameRandomButton) {
    struct Case {
        int blue, red;
        const char* arrow;
        int expected;
        const char* label;
        float size;
        bool sameRandomShown;
    } cases[] = {{32, 0, "WeaponBlue+", 33, "Whip", 29, false},  // offered after the 32
                 {33, 0, "WeaponBlue+", 0, "Random", 29, true},
                 {33, 5, "WeaponBlue+", 0, "Random", 29, false},
                 {0, 0, "WeaponBlue-", 33, "Whip", 29, false},
                 {33, 0, "WeaponBlue-", 32, "Arm Cannon", 21, false},
                 {8, 1, "WeaponBlue+", 9, "Boxing Gloves", 17, false}};
    OnePlayerMenu g;
    MenuManager* m = &g.menu();
    for (const Case& c : cases) {
        m->ArmeBleu = c.blue;
        m->ArmeRouge = c.red;
        // Set before each tap, so a false afterwards must come from the tap. From 33 with red on
        // 0, both sides end on Random and it stays true; with red on 5 it is cleared.
        m->RandomSameWeapon = true;
        g.tap(c.arrow);
        EXPECT_EQ(m->ArmeBleu, c.expected);
        sf::TextLabel* label = m->WeaponBlueText.get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->fontSize, c.size);
        EXPECT_EQ(g.shown("randomSame Button"), c.sameRandomShown) << c.label;
        // Any weapon other than Random on either side switches same-random off.
        EXPECT_EQ(m->RandomSameWeapon, c.sameRandomShown);
        int pictures = 0;
        for (game::ArmeBleu* a : g.world().findAll<game::ArmeBleu>(false))
            if (Part<sf::Sprite>(&a->gameObject()).enabled) {
                EXPECT_EQ(a->num, c.expected);
                ++pictures;
            }
        EXPECT_EQ(pictures, 1);
    }
    // A number the catalogue has no row for: a blank label in size 29 and no picture.
    for (int unknown : {34, -1}) {
        // The first argument picks the blue side. 34 is one past the last weapon and -1 is one
        // below Random.
        m->SetWeapon(true, unknown);
        EXPECT_EQ(m->WeaponBlueText->text, " ");
        EXPECT_EQ(m->WeaponBlueText->fontSize, 29);
        for (game::ArmeBleu* a : g.world().findAll<game::ArmeBleu>(false))
            EXPECT_FALSE(Part<sf::Sprite>(&a->gameObject()).enabled);
    }
}

// Body colours run from 0 to 14 and wrap. Index 14 is black, so its outline turns white to stay
// visible; the other colours tried here get a black outline.
TEST(Menu, BodyColourTintsThePreviewAndPicksTheOutlineColour) {
    struct Case {
        int before;
        const char* arrow;
        int index;
        sf::Color body, outline;
    } cases[] = {{13, "skinB+", 14, {0, 0, 0, 1}, sf::Color::White()},
                 {14, "skinB+", 0, {0.4f, 0, 0, 1}, sf::Color::Black()},
                 {0, "skinB-", 14, {0, 0, 0, 1}, sf::Color::White()},
                 {6, "skinB+", 7, {0, 0, 1, 1}, sf::Color::Black()}};
    OnePlayerMenu g;
    MenuManager* m = &g.menu();
    for (const Case& c : cases) {
        m->ColorBleu = c.before;
        g.tap(c.arrow);
        EXPECT_EQ(m->ColorBleu, c.index);
        EXPECT_EQ(m->spritePerso1->color, c.body) << c.index;
        EXPECT_EQ(m->RealBlueColor, c.body);
        EXPECT_EQ(Part<sf::Sprite>(m->outlineBleu.get()).color, c.outline) << c.index;
    }
    // An index outside the table gives white.
    EXPECT_EQ(BodyColor(20), sf::Color::White());
}

TEST(Menu, AccessoryOneTakesTheBodyColourEvenAfterAColourChange) {
    OnePlayerMenu g;
    MenuManager* m = &g.menu();
    // Accessory 0 is the one before, so a single arrow tap puts accessory 1 on show.
    m->SkinBleu = 0;
    g.tap("accessB+");
    sf::Sprite* one = SpriteOf(g.world(), "Accessoire Bleu 1");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->enabled);
    EXPECT_EQ(one->color, m->RealBlueColor);
    g.tap("skinB+");
    // The accessory is not selected again here: changing the body colour has to repaint the one
    // already on show.
    EXPECT_EQ(one->color, BodyColor(m->ColorBleu));
}

// One choice is wrong per case: accessory 12 is not in the first-launch set, arena 22 is not
// built, and the negative arena marks the case that tries an unbuilt weapon instead.
TEST(Menu, GoRefusesALockedAccessoryOrAnArenaNotBuilt) {
    struct Case {
        int accessory, arena;
    } cases[] = {{12, 0}, {3, 22}, {3, -5}};
    for (const Case& c : cases) {
        OnePlayerMenu g;
        MenuManager* m = &g.menu();
        m->SkinBleu = c.accessory - 1;
        g.tap("accessB+");
        if (c.arena >= 0) {
            // Arena 0 starts from -1, which the arrow steps up to 0.
            m->mapBattle = c.arena - 1;
            g.tap("map+");
        } else {
            m->ArmeBleu = 20;  // the sniper, not built yet
            // The arrow moves from 20 to 21, and 21 is the weapon Go has to judge.
            g.tap("WeaponBlue+");
        }
        g.tap("Go");
        EXPECT_EQ(g.lastSound(), "wrong") << c.accessory << " " << c.arena;
        // An accepted Go reaches the duel within about 30 frames, so still being on the menu after
        // 40 means it was refused.
        g.frames(40);
        EXPECT_EQ(g.world().activeSceneName(), "Menu");
        EXPECT_FALSE(g.state()->OnePlayer) << "nothing reaches the game state";
    }
}

TEST(Menu, GoHandsTheChoicesOverAndLoadsTheMatch) {
    OnePlayerMenu g;
    MenuManager* m = &g.menu();
    g.tap("WeaponRed-");  // Random
    g.tap("skinY+");
    g.tap("Outline Rouge");
    m->mapBattle = 1;
    g.tap("map+");
    g.tap("Go");
    EXPECT_EQ(g.lastSound(), "press");
    // The change of scene is checked at two moments: here the screen is mostly black but the menu
    // is still loaded, and 15 frames later the duel has replaced it.
    g.frames(15);
    sf::Sprite* black = SpriteOf(g.world(), "TransitionScene");
    ASSERT_NE(black, nullptr);
    EXPECT_GT(black->color.a, 0.5f) << "the screen fades to black before the match";
    EXPECT_EQ(g.world().activeSceneName(), "Menu");
    g.frames(15);
    EXPECT_EQ(g.world().activeSceneName(), "duel");
    // Read after the load, so these values have survived the scene change. The menu pointer is not
    // used from here on, because its scene is gone.
    GameManager* gm = g.state();
    EXPECT_TRUE(gm->OnePlayer);
    EXPECT_EQ(gm->weaponR, 0);
    EXPECT_EQ(gm->player2Skin, 2);
    EXPECT_EQ(gm->skinColor2, BodyColor(2));
    EXPECT_TRUE(gm->Outline2);
    EXPECT_EQ(gm->map, 2);
}

// Arenas 22 and 39 turn health bars on without the player asking, while arena 3 leaves them off.
TEST(Menu, ArenasThatAlwaysPlayWithHealthBars) {
    struct Case {
        int arena;
        bool bars;
    } cases[] = {{22, true}, {39, true}, {3, false}};
    for (const Case& c : cases) {
        OnePlayerMenu g;
        MenuManager* m = &g.menu();
        m->mapBattle = c.arena - 1;
        g.tap("map+");
        // As if the arena were built: its preview loses the coming-soon mark.
        for (game::map* p : g.world().findAll<game::map>(false))
            for (ComingSoon* s : p->gameObject().getInChildren<ComingSoon>(true))
                g.world().destroy(&s->gameObject());
        // A frame passes after the marks are destroyed, before Go checks the arena for one.
        g.frames(1);
        g.tap("Go");
        // Read right after the tap, as Go writes the game state before the fade ends.
        EXPECT_EQ(g.state()->HealthBar, c.bars) << c.arena;
    }
}

TEST(Menu, ModeButtonsWaitForThePageTransition) {
    MenuGame g;
    g.tap("Un Joueur");
    // Calling the handler directly skips the search for an active button, so the lock is what has
    // to refuse it.
    g.menu().runButton("Deux Joueurs", "Player2");  // under the first one's lock: nothing
    EXPECT_TRUE(g.menu().OnePlayer);
    EXPECT_EQ(g.menu().textLevelAi->text, "CPU Lv5");
    g.frames(30);
    g.tap("Home");
    g.frames(5);
    EXPECT_EQ(g.world().activeSceneName(), "Menu");
    EXPECT_TRUE(g.shown("Modes")) << "home reloads the menu on its first page";
}

TEST(Menu, SurvivalKeepsHealthBarsAndHidesTheirButton) {
    MenuGame g;
    g.tapMode("Fight");
    MenuManager* m = &g.menu();
    EXPECT_TRUE(m->Survival);
    EXPECT_EQ(m->mapSurvival, -1);
    EXPECT_FALSE(g.shown("Coeur Bouton"));
    EXPECT_FALSE(g.shown("Red Panel"));
    EXPECT_TRUE(g.shown("AddPlayer"));
    // The button says what a tap on it does now.
    auto label = [&] { return Part<sf::TextLabel>(g.find("AddPlayer")->findChild("Label")).text; };
    EXPECT_EQ(label(), "+ PLAYER 2");
    m->SetHealthBar(false);
    // In survival a request to turn the bars off is ignored.
    EXPECT_TRUE(m->BarreDeVie);
    g.tap("AddPlayer");
    EXPECT_TRUE(m->TwoPlayerSurvival);
    EXPECT_FALSE(m->OnePlayer);
    EXPECT_TRUE(g.shown("Red Panel"));
    EXPECT_FALSE(g.shown("AiLevel"));
    EXPECT_EQ(label(), "\u2212 PLAYER 2");
    // The partner button needs a pause between taps as well, so wait before using it again.
    g.frames(30);
    g.tap("AddPlayer");
    EXPECT_FALSE(m->TwoPlayerSurvival);
    EXPECT_FALSE(g.shown("Red Panel"));
    EXPECT_TRUE(g.shown("Left Handed Option"));
    EXPECT_EQ(label(), "+ PLAYER 2");
    // Leaving with a partner and coming back starts alone again.
    g.frames(30);
    g.tap("AddPlayer");
    g.frames(30);
    g.tap("Home");
    g.frames(5);
    g.tapMode("Fight");
    // The menu is fetched anew, since the earlier pointer belonged to the scene that was left.
    EXPECT_FALSE(g.menu().TwoPlayerSurvival);
    EXPECT_EQ(label(), "+ PLAYER 2");
}

TEST(Menu, SoundButtonsMusicWaitsForGoEffectsAtOnce) {
    MenuGame g;
    MenuManager* m = &g.menu();
    ASSERT_TRUE(m->VolumeMusic);
    EXPECT_TRUE(m->source->isPlaying());
    g.tap("sonM");
    EXPECT_FALSE(m->VolumeMusic);
    EXPECT_TRUE(g.state()->VolumeMusic) << "music reaches the game state on Go or home";
    EXPECT_FALSE(m->source->isPlaying());
    EXPECT_TRUE(g.shown("Musique Off"));
    g.tap("sonS");
    EXPECT_FALSE(g.state()->VolumeSoundEffect);
    EXPECT_TRUE(g.shown("Effets Off"));
    // Earlier taps may have made sounds, so the test compares with the count at this point and not
    // with zero.
    size_t before = g.audio().played.size();
    g.tapMode("Un Joueur");
    g.tap("map+");
    EXPECT_EQ(g.audio().played.size(), before) << "no button sounds with effects off";
}

TEST(Menu, TappedButtonsDipAndSpringBack) {
    OnePlayerMenu g;
    sf::GameObject* go = g.world().find("AiLevel");
    sf::Vec3 rest = go->localScale();
    // The position is taken before the press, while the button still has its full size.
    sf::Vec2 at = g.centreOf("AiLevel");
    sf::Vec2 s = g.input().screenSize();
    // The finger stays down for four frames, longer than `tap` holds it, so the shrinking can be
    // seen.
    g.input().fingerDown(3, {at.x / s.x, at.y / s.y});
    g.frames(4);
    EXPECT_LT(go->localScale().x, rest.x);
    g.input().fingerUp(3, {at.x / s.x, at.y / s.y});
    g.frames(20);
    EXPECT_EQ(go->localScale(), rest);
}

TEST(Menu, LinkButtonsOpenTheProjectAddressesAndQuitQuits) {
    MenuGame g;
    g.tap("Youtube Bouton");
    g.tap("Pelloq");
    ASSERT_EQ(g.app().opened.size(), 2u);
    // Expected addresses come from the world's link table by key, so changing an address there
    // needs no change here.
    EXPECT_EQ(g.app().opened[0], g.world().link("videoChannel"));
    EXPECT_EQ(g.app().opened[1], g.world().link("otherGame"));
    EXPECT_FALSE(g.app().quitRequested());
    g.tap("QuitButton");
    EXPECT_TRUE(g.app().quitRequested());
}

TEST(Menu, EscapeGoesBackOnePage) {
    OnePlayerMenu g;
    g.tap("Param");
    EXPECT_TRUE(g.shown("Param Panel"));
    g.input().keyEvent(sf::Key::Pause, true);
    g.frames(1);
    // The key must be released before the second press can count as a new one. The first press
    // closes the options panel, the second leaves the selection page.
    g.input().keyEvent(sf::Key::Pause, false);
    g.frames(1);
    EXPECT_FALSE(g.shown("Param Panel"));
    EXPECT_TRUE(g.shown("Blue Panel"));
    g.input().keyEvent(sf::Key::Pause, true);
    g.frames(3);
    EXPECT_TRUE(g.shown("Modes"));
}

TEST(Menu, OptionsPanelShowsAndFlipsTheThreeRules) {
    OnePlayerMenu g;
    g.tap("Param");
    for (const char* hidden : {"Blue Panel", "Red Panel", "Map Selection", "Home", "Param"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    EXPECT_TRUE(g.shown("Return"));
    ParamManager* p = g.world().findFirst<ParamManager>();
    ASSERT_NE(p, nullptr);
    struct Row {
        sf::TextLabel* label;
        sf::Sprite* image;
    };
    Row gravity{p->Gravity.get(), p->GravityImage.get()},
        damage{p->Damage.get(), p->DamageImage.get()},
        shield{p->Shield.get(), p->ShieldImage.get()};
    // On and off differ in both text and colour, and the label and its image must share that
    // colour.
    auto expectRow = [](const Row& r, bool on, const char* what) {
        EXPECT_EQ(r.label->text, on ? "              : ON" : "              : OFF") << what;
        sf::Color c = on ? sf::Color(0, 0.88f, 1, 1) : sf::Color(1, 0.8f, 0, 1);
        EXPECT_EQ(r.label->color, c) << what;
        EXPECT_EQ(r.image->color, c) << what;
    };
    // First start: gravity on, lethal-zone damage off (shown as ON), shield off.
    expectRow(gravity, true, "gravity");
    // Damage is displayed the other way round: the stored flag is false on first start and the row
    // reads ON. A tap makes the flag true and the row OFF.
    expectRow(damage, true, "damage");
    expectRow(shield, false, "shield");
    g.tap("DamCol");
    EXPECT_TRUE(g.state()->Damage);
    expectRow(damage, false, "damage after a tap");
    EXPECT_EQ(g.lastSound(), "click");
    // With effects off the switches still flip, silently.
    g.state()->VolumeSoundEffect = false;
    // Counting from here shows that the tap adds no sound, while the switch itself must still
    // flip.
    size_t sounds = g.audio().played.size();
    g.tap("ShieldCol");
    EXPECT_TRUE(g.state()->EnergyShield);
    expectRow(shield, true, "shield after a tap");
    EXPECT_EQ(g.audio().played.size(), sounds);
    EXPECT_FALSE(g.engine->settings().has(keys::kParam)) << "stored only when the panel closes";
    g.tap("Return");
    // Gravity, damage and shield are all true by now, so every one of the three bits is set and
    // the stored value is 7.
    EXPECT_EQ(g.engine->settings().getInt(keys::kParam, -1), 4 + 2 + 1);
    EXPECT_FALSE(g.shown("Param Panel"));
    EXPECT_TRUE(g.shown("Red Panel"));
}

}  // namespace
}  // namespace game::test
