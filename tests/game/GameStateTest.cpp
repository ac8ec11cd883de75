/*
 * Checks what the game state takes from the settings file at launch, what it writes back, and that
 * it lives on through scene changes. GameWithStore fills the file first and only then boots a game
 * on the same folder, because the values are read as the menu brings the state up. The tests
 * compare the state's fields with the stored values, or read the store again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.hpp"
#include "TempFolder.hpp"
#include "engine/platform/Settings.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Declared before the game in each test, so it is destroyed after the game that uses its folder.
struct TempDir : sf::test::TempFolder {
    TempDir() : TempFolder("state") {}
};

// Stores values, then starts the game on that store.
std::unique_ptr<Game> GameWithStore(const TempDir& d,
                                    const std::function<void(sf::Settings&)>& fill) {
    {
        // The inner block ends the life of this Settings object before the game opens the same
        // file.
        sf::Settings s((d.path / "settings.json").string());
        fill(s);
    }
    auto g = std::make_unique<Game>(1, d.path.string());
    g->boot();
    return g;
}

TEST(GameState, FirstLaunchOwnsAccessoryZeroAndDefaultOptions) {
    TempDir d;
    auto g = GameWithStore(d, [](sf::Settings&) {});
    GameManager* gm = g->state();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->SkinNumber, 1);
    EXPECT_TRUE(gm->Gravity);
    EXPECT_FALSE(gm->EnergyShield);
    EXPECT_FALSE(gm->Damage);
}

TEST(GameState, GoodSurvivalScoreGrantsAccessoriesWithoutStoringThem) {
    // A best score must be above 5 to grant accessories: 5.0 leaves skin 1 alone and 5.5 does not.
    // A skin value of 3 stays as it is even at 9.0, and its ScoreSurvival is 0. The stored skin is
    // unchanged in all three cases.
    struct Case {
        int skin;
        float high;
        int expected;
        float expectedScore;
    } cases[] = {{1, 5.0f, 1, 5.0f}, {1, 5.5f, 8380417, 5.5f}, {3, 9.0f, 3, 0.0f}};
    for (const Case& c : cases) {
        TempDir d;
        auto g = GameWithStore(d, [&](sf::Settings& s) {
            s.setInt(keys::kSkin, c.skin);
            s.setFloat(keys::kHighScore, c.high);
        });
        EXPECT_EQ(g->state()->SkinNumber, c.expected) << "skin " << c.skin << " best " << c.high;
        EXPECT_EQ(g->state()->ScoreSurvival, c.expectedScore);
        EXPECT_EQ(g->engine->settings().getInt(keys::kSkin, -1), c.skin);
    }
}

TEST(GameState, PackedOptionsUnpack) {
    // Damage counts 4, shield 2 and gravity 1, so 5 is damage with gravity. Values outside 0 to 7
    // are not split that way: 8 turns everything on and -3 everything off, while Param keeps the
    // number as stored.
    struct Case {
        int param;
        bool damage, shield, gravity;
    } cases[] = {{0, false, false, false},  {5, true, false, true}, {8, true, true, true},
                 {-3, false, false, false}, {6, true, true, false}, {3, false, true, true}};
    for (const Case& c : cases) {
        TempDir d;
        auto g = GameWithStore(d, [&](sf::Settings& s) { s.setInt(keys::kParam, c.param); });
        GameManager* gm = g->state();
        EXPECT_EQ(gm->Damage, c.damage) << c.param;
        EXPECT_EQ(gm->EnergyShield, c.shield) << c.param;
        EXPECT_EQ(gm->Gravity, c.gravity) << c.param;
        EXPECT_EQ(gm->Param, c.param);
    }
}

TEST(GameState, SaveParamPacksAndStores) {
    TempDir d;
    auto g = GameWithStore(d, [](sf::Settings&) {});
    GameManager* gm = g->state();
    gm->Damage = true;
    gm->EnergyShield = true;
    gm->Gravity = false;
    gm->SaveParam();
    EXPECT_EQ(gm->Param, 6);
    // A second Settings object reads the file while the game is still running, so SaveParam itself
    // must have written the 4 + 2 = 6 to disk.
    sf::Settings reread((d.path / "settings.json").string());
    EXPECT_EQ(reread.getInt(keys::kParam, -1), 6);
}

TEST(GameState, OneInstanceSurvivesEveryMenuLoad) {
    Game g;
    g.boot();
    GameManager* first = g.state();
    first->weaponB = 7;
    first->GaucheVictory = 2;
    g.world().loadNow("duel");
    g.world().loadNow("Menu");
    // Loading the menu again could bring a second game state; two frames pass before the count,
    // which must be one, with the first object and its weapon choice kept.
    g.frames(2);
    EXPECT_EQ(g.state(), first);
    EXPECT_EQ(g.world().findAll<GameManager>(true).size(), 1u);
    EXPECT_EQ(g.state()->weaponB, 7);
    EXPECT_EQ(g.find("GameManager")->get<GameManager>(), first);
}

}  // namespace
}  // namespace game::test
