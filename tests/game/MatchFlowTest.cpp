// Whole headless matches on the shipped data: every round is a real reload of the match
// scene, and only the game state carries the score from one round to the next.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "app/MatchSetup.hpp"
#include "combat/CharHP.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "match/Endgame.hpp"

namespace game::test {
namespace {

using sf::Vec2;

struct Match : Game {
    Match(int arena, bool healthBars) {
        boot();
        app::MatchConfig c;
        c.arena = arena;
        c.healthBars = healthBars;
        app::ApplyMatchOptions(c, world());
        duel();
    }
    int victories() { return state()->GaucheVictory + state()->DroiteVictory; }
    // Ticks until the victory counters move; the ticks it took, or -1.
    int playUntilAVictory(int limit) {
        int before = victories();
        for (int t = 1; t <= limit; ++t) {
            ticks(1);
            if (victories() != before) return t;
        }
        return -1;
    }
    // Frames until the match scene loads again; the ticks that passed meanwhile, or -1.
    int64_t ticksUntilReload() {
        int64_t loads = world().sceneLoads(), start = world().clock().tickCount;
        for (int guard = 0; guard < 1000; ++guard) {
            frames(1);
            if (world().sceneLoads() != loads) return world().clock().tickCount - start;
        }
        return -1;
    }
};

TEST(MatchFlow, BlueWalkingInWithTheSwordWinsThreeRoundsInARow) {
    Match m(0, false);
    // Walking right with the blade held low, from the first tick of every round.
    m.input().setScriptStick(0, Vec2{1, -0.5f});
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        m.frames(1);  // the set-up of the fresh scene
        EXPECT_EQ(m.get<sf::TextLabel>("ScoreGauche")->text, std::to_string(round - 1));
        ASSERT_GT(m.playUntilAVictory(1500), 0);
        EXPECT_EQ(m.state()->GaucheVictory, round);
        EXPECT_EQ(m.state()->DroiteVictory, 0);
        EXPECT_EQ(m.get<CharHP>("Perso 2")->Hp, 0);
        EXPECT_GT(m.get<CharHP>("Perso")->Hp, 0);
        sf::Sprite* banner = m.get<sf::Sprite>("EndMessage");
        EXPECT_TRUE(banner->enabled);
        EXPECT_EQ(banner->color, m.get<sf::Sprite>("Tete")->color.withAlpha(1));
        EXPECT_EQ(banner->color, m.state()->skinColor.withAlpha(1));
        EXPECT_EQ(m.ticksUntilReload(), 198);
        EXPECT_EQ(m.world().activeSceneName(), "duel");
    }
    EXPECT_EQ(m.state()->GaucheVictory, 3);
    EXPECT_EQ(m.state()->DroiteVictory, 0);
    m.ticks(1);
    EXPECT_EQ(m.get<sf::TextLabel>("ScoreGauche")->text, "3");
    EXPECT_EQ(m.get<sf::TextLabel>("ScoreDroite")->text, "0");
}

TEST(MatchFlow, FighterPushedIntoTheSpikedPitLosesAtOnce) {
    Match m(2, false);
    m.ticks(80);  // past the count-down
    sf::GameObject* red = m.find("Perso 2");
    std::vector<sf::RigidBody*> bodies = red->getInChildren<sf::RigidBody>(false);
    ASSERT_FALSE(bodies.empty());
    for (sf::RigidBody* rb : bodies)
        rb->setVelocity({-9, 2});
    CharHP* life = red->get<CharHP>();
    endgame* spikes = m.get<endgame>("Pics");
    ASSERT_NE(spikes, nullptr);
    int lethalTick = -1;
    for (int t = 1; t <= 400 && lethalTick < 0; ++t) {
        float before = life->Hp;
        m.ticks(1);
        if (life->Hp != before) {
            lethalTick = t;
            EXPECT_EQ(before, 1);
            EXPECT_EQ(life->Hp, 0);  // no healing, no partial damage: gone in one touch
        }
    }
    ASSERT_GT(lethalTick, 0) << "red never reached the spikes";
    EXPECT_TRUE(spikes->STOP);
    EXPECT_FALSE(m.find("Pics")->get<sf::BoxCollider>()->enabled());
    sf::Vec3 torso = m.find("Perso 2")->findChild("Corps d")->position();
    EXPECT_LT(std::abs(torso.x), 4.5f);
    EXPECT_LT(torso.y, 0);
    if (m.victories() == 0) m.ticks(1);  // the bar sees it in the next tick at the latest
    EXPECT_EQ(m.state()->GaucheVictory, 1);
    EXPECT_EQ(m.state()->DroiteVictory, 0);
    EXPECT_EQ(m.ticksUntilReload(), 198);
}

}  // namespace
}  // namespace game::test
