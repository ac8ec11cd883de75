// Survival opponents: death, score, revival with more life, a new tint and new proportions.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.hpp"
#include "combat/Barre.hpp"
#include "combat/UnitLife.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Joystick.hpp"
#include "hazards/Electricity.hpp"

namespace game::test {
namespace {

// What a fighter template refers to in the match scene.
void Scenery(Sandbox& s) {
    // The first letter of the name picks the behaviour, so a stick renamed without its leading 'L'
    // would become a right one. Both knobs share a name and are told apart by their parent.
    for (const char* name : {"Left Joystick", "Right Joystick"}) {
        sf::GameObject* stick = s.object(name);
        s.world().addComponent<sf::ScreenImage>(stick);
        s.world().addComponent<sf::ScreenImage>(s.object("Knob", {}, stick));
        if (name[0] == 'L')
            s.world().addBehaviour<LeftJoystick>(stick);
        else
            s.world().addBehaviour<RightJoystick>(stick);
    }
    s.object("Corps");
}

// One opponent from the real template and the survival bars that hold the score.
struct OpponentRig : Sandbox {
    barre* bar1 = nullptr;
    barre* bar2 = nullptr;
    UnitLife* life = nullptr;
    sf::GameObject* opponent = nullptr;

    // The match flags, the scenery and both bars are in place before the template is instantiated,
    // and the two frames at the end let the opponent start up against them. Anything a test wants
    // the opponent to find at its start has to be added before that point.
    explicit OpponentRig(bool twoPlayers = false, uint64_t seed = 1) : Sandbox(seed) {
        state()->Survival = true;
        state()->TwoPlayerSurvival = twoPlayers;
        state()->HealthBar = true;
        Scenery(*this);
        bar1 = bar("HPBarre");
        bar2 = bar("HPBarre (1)");
        opponent = world().instantiate("survival_opponent");
        opponent->setPosition({0, 0, 0});
        life = opponent->get<UnitLife>();
        frames(2);
    }
    barre* bar(const char* name) {
        sf::GameObject* holder = object(name);
        sf::GameObject* fill = object("Barre", {}, holder);
        auto* b = world().addBehaviour<barre>(fill);
        b->SurvivalModeOff = false;
        return b;
    }
    CharHP* hp() { return opponent->get<CharHP>(); }
    // Kills the opponent and waits for its revival (it is then out of the scene).
    void killAndRevive() {
        // One frame lets the death be noticed, then 101 ticks of 0.02 s carry the opponent just
        // past its two seconds on the ground. It ends up inactive with its life already restored,
        // so a caller that wants another death must call Revive() and run a frame first.
        hp()->Hp = 0;
        frames(1);
        ticks(101);
    }
};

TEST(UnitLife, OnlyZeroOrLessLifeKills) {
    OpponentRig rig;
    ASSERT_NE(rig.life, nullptr);
    // A sliver of life held over three frames must not count as death, which rules out any
    // rounding towards zero. The component switching itself off is the sign of death that these
    // tests look for.
    rig.hp()->Hp = 0.0001f;
    rig.frames(3);
    EXPECT_TRUE(rig.life->enabled());
    EXPECT_EQ(rig.bar1->TimeRecord, 0);
    rig.hp()->Hp = 0;
    rig.frames(1);
    EXPECT_FALSE(rig.life->enabled());
    EXPECT_EQ(rig.bar1->TimeRecord, 1);
}

TEST(UnitLife, DeathsScoreOneTwoTwoThreeThreeFourFour) {
    OpponentRig rig;
    // Points for successive deaths, not running totals. The bar accumulates them, so it should
    // read 1, 3, 5, 8, 11, 15 and 19.
    const float expected[] = {1, 2, 2, 3, 3, 4, 4};
    float total = 0;
    for (float points : expected) {
        rig.killAndRevive();
        total += points;
        EXPECT_EQ(rig.bar1->TimeRecord, total);
        rig.life->Revive();
        rig.frames(1);
    }
    EXPECT_EQ(total, 19);
}

TEST(UnitLife, BothPartnersBarsShowTheScoreAfterEveryDeath) {
    OpponentRig rig(true);
    for (int i = 0; i < 3; ++i) {
        rig.killAndRevive();
        EXPECT_EQ(rig.bar2->TimeRecord, rig.bar1->TimeRecord);
        rig.life->Revive();
        rig.frames(1);
    }
    // Three deaths are worth 1 + 2 + 2 points, and each bar holds the whole sum rather than a
    // share of it.
    EXPECT_EQ(rig.bar1->TimeRecord, 5);
    // Alone, the second bar is not told.
    OpponentRig alone(false);
    alone.killAndRevive();
    EXPECT_EQ(alone.bar2->TimeRecord, 0);
}

TEST(UnitLife, DeadOpponentIsPaleAndPassesThroughThenComesBackWhole) {
    OpponentRig rig;
    // Starting below zero also shows that revival sets the life afresh: adding to -0.3 could not
    // give the 0.205 expected further down.
    rig.hp()->Hp = -0.3f;
    rig.frames(1);
    for (sf::Sprite* s : rig.opponent->getInChildren<sf::Sprite>(true))
        EXPECT_FLOAT_EQ(s->color.a, s->gameObject().tag == "arme" ? 1.0f : 0.3f)
            << s->gameObject().path();
    // The count keeps the layer check from passing on an empty list of bodies.
    int bodies = 0;
    for (sf::RigidBody* b : rig.opponent->getInChildren<sf::RigidBody>(true)) {
        EXPECT_EQ(b->gameObject().layer(), 20) << b->gameObject().path();
        ++bodies;
    }
    EXPECT_GE(bodies, 12);
    EXPECT_TRUE(rig.opponent->activeSelf());  // limp on the ground for two seconds
    rig.ticks(99);
    EXPECT_TRUE(rig.opponent->activeSelf());
    // 99 ticks make 1.98 s and 101 make 2.02 s, so the two checks bracket the moment when the
    // figure leaves the scene.
    rig.ticks(2);
    EXPECT_FALSE(rig.opponent->activeSelf());
    EXPECT_TRUE(rig.life->enabled());
    EXPECT_FLOAT_EQ(rig.hp()->Hp, 0.205f);
    // Layers, opacity and life are restored while the opponent is still out of the scene. Revive()
    // is only needed to bring it back in.
    for (sf::RigidBody* b : rig.opponent->getInChildren<sf::RigidBody>(true))
        EXPECT_EQ(b->gameObject().layer(), b->gameObject().tag == "arme" ? 12 : 11);
    for (sf::Sprite* s : rig.opponent->getInChildren<sf::Sprite>(true))
        if (s->gameObject().tag != "arme") {
            EXPECT_FLOAT_EQ(s->color.a, 1);
        }
    rig.life->Revive();
    EXPECT_TRUE(rig.opponent->activeInHierarchy());
}

TEST(UnitLife, TintDriftsFromPartToPart) {
    OpponentRig rig;
    std::vector<sf::Sprite*> sprites = rig.opponent->getInChildren<sf::Sprite>(true);
    std::vector<sf::Color> before;
    for (sf::Sprite* s : sprites)
        before.push_back(s->color);
    rig.killAndRevive();
    bool changed = false;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const sf::Color& c = sprites[i]->color;
        if (sprites[i]->gameObject().tag == "arme") {
            EXPECT_EQ(c, before[i]);
            continue;
        }
        // The colours form a chain. The first sprite moves at most 0.2 per channel from its own
        // old colour, and each later one at most 0.1 from the present colour of the sprite before
        // it in the list. If the first red goes from 0.5 to 0.6, the second must lie between 0.5
        // and 0.7, whatever it was before. The order of the list therefore matters.
        const sf::Color base = i == 0 ? before[0] : sprites[i - 1]->color;
        float d = i == 0 ? 0.2f : 0.1f;
        EXPECT_NEAR(c.r, base.r, d + 1e-5f);
        EXPECT_NEAR(c.g, base.g, d + 1e-5f);
        EXPECT_NEAR(c.b, base.b, d + 1e-5f);
        changed = changed || c.r != before[i].r;
    }
    // The limits above could also hold if no colour had moved, so at least one red channel must
    // differ from its old value.
    EXPECT_TRUE(changed);
}

TEST(UnitLife, LifeGrowsToJustAbove03AndProportionsChangeEveryFourthDeathUntil28) {
    OpponentRig rig;
    sf::GameObject* head = rig.opponent->findChild("Tete Ai");
    sf::GameObject* leg = rig.opponent->findChild("Jambe");
    sf::GameObject* sword = rig.opponent->findChild("Epee Ai");
    ASSERT_TRUE(head && leg && sword);
    int rescaled = 0;
    // The count starts at 2 because NumDeath already reads 2 after the first kill.
    for (int death = 2; death <= 34; ++death) {
        // Scales are read again before each death because every change multiplies the current
        // size, not the original one.
        sf::Vec3 h = head->localScale(), l = leg->localScale(), s = sword->localScale();
        rig.killAndRevive();
        EXPECT_EQ(rig.life->NumDeath, death);
        // True for deaths 4, 8, 12, 16, 20, 24 and 28, hence the seven counted at the end; 32 is a
        // multiple of four but past the limit. The factor may also be below 1, so "grew" covers
        // shrinking too.
        bool grew = death < 30 && death % 4 == 0;
        EXPECT_EQ(head->localScale().x != h.x, grew) << "death " << death;
        if (grew) {
            ++rescaled;
            float a = head->localScale().x / h.x;
            EXPECT_FLOAT_EQ(head->localScale().y / h.y, a);
            EXPECT_GE(a, 0.95f);
            EXPECT_LE(a, 1.2f);
            EXPECT_EQ(leg->localScale().z, l.z);
        }
        EXPECT_EQ(sword->localScale(), s);
        rig.life->Revive();
        rig.frames(1);
    }
    EXPECT_EQ(rescaled, 7);
    // 0.2 + 0.005 per revival while below 0.3: it stops one step past 0.3.
    EXPECT_NEAR(rig.life->MaxHp, 0.305f, 1e-4f);
    EXPECT_NEAR(rig.hp()->Hp, 0.305f, 1e-4f);
}

// An electric field drops the whole figure through the ground (no colliders, rotations frozen)
// and the fall kills it; revived, it must come back able to stand and be struck.
TEST(UnitLife, AnOpponentDroppedByAnElectricFieldComesBackWhole) {
    OpponentRig rig;
    auto* field = rig.world().addBehaviour<electricity>(rig.object("Champ"));
    rig.ticks(1);
    sf::Overlap touch;
    touch.other = rig.opponent->findChild("Jambe");
    std::vector<sf::Collider*> colliders = rig.opponent->getInChildren<sf::Collider>(true);
    // The template may hold colliders that are switched off, so the revived figure is compared
    // with this record instead of being expected to have them all on.
    std::vector<bool> authored;
    for (sf::Collider* c : colliders)
        authored.push_back(c->enabled());
    ASSERT_GE(std::count(authored.begin(), authored.end(), true), 12);
    // The overlap is reported by hand and names a single leg, yet every collider of the figure
    // must go off.
    field->OverlapBegin(touch);
    for (sf::Collider* c : colliders)
        ASSERT_FALSE(c->enabled()) << c->gameObject().path();
    rig.hp()->Hp = 0;  // the fall
    rig.frames(1);
    rig.ticks(101);
    ASSERT_FALSE(rig.opponent->activeSelf());
    rig.life->Revive();
    rig.frames(1);
    for (size_t i = 0; i < colliders.size(); ++i)
        EXPECT_EQ(colliders[i]->enabled(), authored[i]) << colliders[i]->gameObject().path();
    for (sf::RigidBody* b : rig.opponent->getInChildren<sf::RigidBody>(true))
        EXPECT_EQ(b->constraints(), sf::Constraints::None) << b->gameObject().path();
}

TEST(UnitLife, WithoutTheFirstBarADeathScoresNothing) {
    Sandbox s;
    Scenery(s);
    s.state()->Survival = true;
    sf::GameObject* o = s.world().instantiate("survival_opponent");
    s.frames(2);
    o->get<CharHP>()->Hp = 0;
    s.frames(1);
    EXPECT_FALSE(o->get<UnitLife>()->enabled());
    // Death still runs its course without a bar: the component switches off and Point moves on to
    // 2, the worth of the second death in the scoring test above.
    EXPECT_EQ(o->get<UnitLife>()->Point, 2);
}

}  // namespace
}  // namespace game::test
