// The menu's life after its fade: looks that move, and none of them delays or moves a button.
#include <gtest/gtest.h>

#include "MenuFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "menus/MenuLife.hpp"

namespace game::test {
namespace {

// A button's easing scales its "Face" child, while the parent that holds the collider keeps its
// size. That is why a tap can land while the picture is still growing.
TEST(MenuLife, ButtonsEaseInWhileTheirCollidersAnswerAtOnce) {
    MenuGame g;
    sf::GameObject* two = g.find("Deux Joueurs");
    sf::GameObject* face = nullptr;
    for (sf::GameObject* c : two->children())
        if (c->name == "Face") face = c;
    ASSERT_NE(face, nullptr);
    const sf::Vec3 authored{9.2f, 2.35f, 1};
    // Sixty frames let the opening animation finish; `easing()` then counts no button still in
    // motion.
    g.frames(60);
    EXPECT_EQ(g.Only<MenuLife>().easing(), 0);
    EXPECT_EQ(face->localScale().x, authored.x) << "at rest it is as authored";
    // A button that comes on screen grows in, and answers a tap on its first frames.
    g.tapMode("Deux Joueurs");
    g.tap("Param");
    EXPECT_TRUE(g.shown("Param Panel")) << "the options button answered at once";
    sf::GameObject* ret = g.find("Return");
    const sf::Vec3 retScale = ret->localScale();
    sf::GameObject* retFace = nullptr;
    for (sf::GameObject* c : ret->children())
        if (c->name == "Face") retFace = c;
    ASSERT_NE(retFace, nullptr);
    EXPECT_GT(g.Only<MenuLife>().easing(), 0);
    // 2.3 is the full width of this face, so a smaller value right after the panel opens shows
    // that the growth is still under way.
    EXPECT_LT(retFace->localScale().x, 2.3f);
    EXPECT_EQ(ret->localScale(), retScale) << "the button itself (its collider) keeps its size";
    g.tap("Return");
    EXPECT_FALSE(g.shown("Param Panel")) << "and it answers while it eases in";
    g.frames(60);
    EXPECT_EQ(g.Only<MenuLife>().easing(), 0);
    EXPECT_EQ(retFace->localScale().x, 2.3f) << "back to its own size";
}

TEST(MenuLife, FightersBreatheAndStarsTwinkle) {
    MenuGame g;
    sf::GameObject* blue = g.find("Combattant Bleu");
    const sf::Vec3 a = blue->localScale();
    const float ra = blue->localRotation();
    g.frames(45);
    EXPECT_NE(blue->localScale().y, a.y);
    EXPECT_NE(blue->localRotation(), ra);
    // The allowed swing is 3% of 1.9, about 0.057 either way.
    EXPECT_NEAR(blue->localScale().y, 1.9f, 1.9f * 0.03f) << "a breath, not a jump";
    std::vector<float> alphas;
    for (sf::GameObject* s : g.world().findAllByName("Etoile", false))
        alphas.push_back(s->get<sf::Sprite>()->color.a);
    ASSERT_GE(alphas.size(), 10u);
    g.frames(20);
    int changed = 0;
    size_t i = 0;
    // Alphas are paired by position, so this relies on both searches returning the same stars in
    // the same order.
    for (sf::GameObject* s : g.world().findAllByName("Etoile", false))
        changed += s->get<sf::Sprite>()->color.a != alphas[i++];
    EXPECT_GT(changed, 5);
}

}  // namespace
}  // namespace game::test
