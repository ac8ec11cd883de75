/*
 * Runs the menu on prepared settings files and checks how owned accessories are kept, shown and
 * gained. Ownership is a bit set in one int, `SkinNumber`, where bit n stands for `UnlockNum` n,
 * and it is stored under `keys::kSkin`. The tests set that value before or after the start, or
 * change it through the lock button, the payout and the random draw. They then compare the game
 * state, the stored value and what the menu shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MenuFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"
#include "state/Markers.hpp"
#include "state/SkinManager.hpp"

namespace game::test {
namespace {

// The menu started on a settings store that already holds an owned-accessory set.
std::unique_ptr<MenuGame> MenuWithSkins(const TempDir& d, int skin) {
    {
        // The inner block closes this store before the game opens the same file, so the two are
        // not alive together.
        sf::Settings s(d.settings());
        s.setInt(keys::kSkin, skin);
    }
    return std::make_unique<MenuGame>(1, d.path.string());
}

// The cases decode the bit set by hand: 5 is binary 101, so `UnlockNum` 0 and 2 are owned and 1 is
// not. Passing true to `findAll` brings in the inactive pictures too, as the menu has one
// accessory per side on show.
TEST(MenuAccessories, OwnedBitsMakeTheirPicturesAccessible) {
    struct Case {
        int skin;
        std::vector<int> owned;  // UnlockNum values that are owned
    } cases[] = {{1, {0}}, {5, {0, 2}}, {1 | 1 << 7 | 1 << 20, {0, 7, 20}}};
    for (const Case& c : cases) {
        TempDir d("skins");
        auto g = MenuWithSkins(d, c.skin);
        int checked = 0;
        for (SkinBleu* m : g->world().findAll<SkinBleu>(true)) {
            bool owned = std::count(c.owned.begin(), c.owned.end(), m->UnlockNum) > 0;
            EXPECT_EQ(m->Accessible, owned) << "skin " << c.skin << " accessory " << m->num;
            ++checked;
        }
        for (SkinRouge* m : g->world().findAll<SkinRouge>(true)) {
            bool owned = std::count(c.owned.begin(), c.owned.end(), m->UnlockNum) > 0;
            EXPECT_EQ(m->Accessible, owned) << "red, skin " << c.skin << " accessory " << m->num;
        }
        // Without this count the loop above would pass even if it found no accessories.
        EXPECT_EQ(checked, 30);
    }
}

TEST(MenuAccessories, TheLockShowsExactlyOverALockedAccessoryOnShow) {
    TempDir d("lock");
    // Bits 0 and 2 are owned, so accessory 11 (11 - 9 = 2) is open, while 10 and 12 (bits 1 and 3)
    // are locked.
    auto g = MenuWithSkins(d, 1 | 1 << 2);
    g->tapMode("Un Joueur");
    struct Case {
        int accessory;  // UnlockNum = accessory - 9 from 10 on
        bool locked;
    } cases[] = {{3, false}, {10, true}, {11, false}, {12, true}, {29, true}};
    for (const Case& c : cases) {
        // Start one below the wanted accessory and let the arrow step onto it, so the menu's own
        // handler updates the lock.
        g->menu().SkinBleu = c.accessory - 1;
        g->tap("accessB+");
        EXPECT_EQ(g->shown("Verrou Bleu"), c.locked) << c.accessory;
        EXPECT_FALSE(g->shown("Verrou Rouge"));
    }
}

TEST(MenuAccessories, TheVideoUnlockOwnsTheAccessoryOnShowOnce) {
    TempDir d("unlock");
    auto g = MenuWithSkins(d, 1);
    g->tapMode("Un Joueur");
    g->menu().SkinRouge = 11;
    g->tap("accessR+");  // accessory 12: UnlockNum 3
    ASSERT_TRUE(g->shown("Verrou Rouge"));
    std::vector<std::string> log;
    // Capture starts after the arrow tap, so the counts below cover the lock tap and the two
    // payouts. The log is a local vector, so capture must be switched off before it goes out of
    // scope.
    sf::SetLogCapture(&log);
    g->tap("Verrou Rouge");
    // The payout carries no side or number; this flag staying false records that the red lock was
    // tapped.
    EXPECT_FALSE(g->state()->BlueVerrou);
    g->state()->RewardUnlockSkin();  // what the rewarded video's payout does
    g->state()->RewardUnlockSkin();  // a second payout for the same accessory
    sf::SetLogCapture(nullptr);
    EXPECT_EQ(g->state()->SkinNumber, 1 | 1 << 3);
    EXPECT_EQ(g->engine->settings().getInt(keys::kSkin, 0), 1 | 1 << 3);
    EXPECT_FALSE(g->shown("Verrou Rouge"));
    for (SkinBleu* m : g->world().findAll<SkinBleu>(false))
        if (m->UnlockNum == 3) {
            EXPECT_TRUE(m->Accessible) << "both sides unlock together";
        }
    auto count = [&](const std::string& line) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(line) != std::string::npos;
        });
    };
    EXPECT_EQ(count("VERROU"), 3);
    EXPECT_EQ(count("Skin déverrouillé"), 2) << "the lock tap, then the first payout";
    EXPECT_EQ(count("SKIN déja possédé"), 1);
}

TEST(MenuAccessories, TheRandomAwardAddsOnlyBitsNotOwned) {
    // With every bit owned, no draw changes anything or plays a sound.
    Game all;
    all.duel();
    GameManager* gm = all.state();
    // Bits 0 to 30 are all set and the sign bit is clear, so a draw has no free bit to add.
    gm->SkinNumber = 0x7FFFFFFF;
    auto& dev = static_cast<sf::NullAudioDevice&>(all.engine->audio().device());
    std::vector<std::string> log;
    sf::SetLogCapture(&log);
    for (int i = 0; i < 200; ++i)
        gm->AddSkinRandom();
    sf::SetLogCapture(nullptr);
    EXPECT_EQ(gm->SkinNumber, 0x7FFFFFFF);
    EXPECT_FALSE(all.engine->settings().has(keys::kSkin));
    EXPECT_TRUE(dev.played.empty());
    EXPECT_FALSE(Part<sf::Sprite>(all.find("SkinSuccess")).enabled);
    EXPECT_GT(std::count(log.begin(), log.end(), "SKIN déja possede"), 0);

    // From the first-launch set, an award stores one new bit in 1..26 and shows the banner.
    Game one;
    one.duel();
    gm = one.state();
    int before = gm->SkinNumber;
    // One draw may change nothing, so repeat until the value moves, with 400 as the limit that
    // keeps a failure from looping forever.
    for (int i = 0; i < 400 && gm->SkinNumber == before; ++i)
        gm->AddSkinRandom();
    int added = gm->SkinNumber - before;
    ASSERT_GT(added, 0);
    // A single bit shares nothing with the number below it: 8 & 7 is 0, while 6 & 5 is 4. Zero
    // would pass as well, hence the assertion before this.
    EXPECT_EQ(added & (added - 1), 0) << "exactly one bit";
    EXPECT_GE(added, 1 << 1);
    EXPECT_LE(added, 1 << 26);
    EXPECT_EQ(one.engine->settings().getInt(keys::kSkin, 0), gm->SkinNumber);
    EXPECT_TRUE(Part<sf::Sprite>(one.find("SkinSuccess")).enabled);
    auto& dev1 = static_cast<sf::NullAudioDevice&>(one.engine->audio().device());
    ASSERT_FALSE(dev1.played.empty());
    EXPECT_EQ(dev1.played.back().clip, "award");
}

TEST(MenuAccessories, OptionsAndOwnedAccessoriesSurviveARestart) {
    TempDir d("restart");
    {
        // This game is destroyed at the end of the block, so the second one can learn the choices
        // from the folder alone.
        MenuGame g(1, d.path.string());
        g.tapMode("Un Joueur");
        g.tap("Param");
        g.tap("ShieldCol");
        g.tap("GravCol");
        g.tap("Return");  // the panel stores the options as it closes
        g.menu().SkinBleu = 14;
        g.tap("accessB+");  // accessory 15: UnlockNum 6
        g.tap("Verrou Bleu");
        g.state()->RewardUnlockSkin();
    }
    MenuGame again(1, d.path.string());
    GameManager* gm = again.state();
    EXPECT_TRUE(gm->EnergyShield);
    EXPECT_FALSE(gm->Gravity);
    EXPECT_FALSE(gm->Damage);
    EXPECT_EQ(gm->SkinNumber, 1 | 1 << 6);
    for (SkinBleu* m : again.world().findAll<SkinBleu>(true))
        if (m->num == 15) {
            EXPECT_TRUE(m->Accessible);
        }
}

TEST(MenuAccessories, ACorruptSettingsFileStartsWithDefaultsAndIsKeptAside) {
    TempDir d("corrupt");
    {
        std::ofstream f(d.settings());
        f << "{\"skin\": 5, \"param\": ";  // cut off mid-write
    }
    MenuGame g(1, d.path.string());
    GameManager* gm = g.state();
    // The readable "skin": 5 in the broken text is not salvaged; the set falls back to bit 0.
    EXPECT_EQ(gm->SkinNumber, 1);
    EXPECT_TRUE(gm->Gravity);
    EXPECT_FALSE(gm->EnergyShield);
    std::string aside = g.engine->settings().setAside();
    ASSERT_FALSE(aside.empty());
    std::ifstream kept(aside);
    std::ostringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "{\"skin\": 5, \"param\": ");
    // The game goes on with a working store.
    g.tapMode("Un Joueur");
    g.tap("Param");
    g.tap("DamCol");
    g.tap("Return");
    // Gravity and damage are on and the shield is off. All three on are stored as 7, so the shield
    // accounts for the missing 2.
    EXPECT_EQ(sf::Settings(d.settings()).getInt(keys::kParam, -1), 5);
}

}  // namespace
}  // namespace game::test
