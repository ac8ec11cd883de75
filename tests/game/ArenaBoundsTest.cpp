// The match's boundaries close every built arena: where an arena keeps the side walls and the
// ceiling, the walls reach up to the ceiling, so no fighter floats out through a top corner.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/core/World.hpp"
#include "match/GameBegin.hpp"

namespace game::test {
namespace {

TEST(ArenaBounds, SideWallsMeetTheCeilingInEveryBuiltArena) {
    const std::vector<int> arenas = BuiltArenas();
    ASSERT_FALSE(arenas.empty());
    for (int n : arenas) {
        SCOPED_TRACE(testing::Message() << "arena " << n);
        Game g;
        g.duelOn(n);
        g.frames(2);
        auto* begin = g.world().findFirst<GameBegin>();
        ASSERT_NE(begin, nullptr);
        ASSERT_EQ(begin->LimiteDeLaMap.size(), 4u);  // right, left, upper, lower
        sf::GameObject* ceiling = begin->LimiteDeLaMap[2].get();
        ASSERT_NE(ceiling, nullptr);
        if (!ceiling->activeInHierarchy()) continue;
        const float ceilingBottom = ceiling->transformPoint({0, -0.5f}).y;
        for (int side : {0, 1}) {
            sf::GameObject* wall = begin->LimiteDeLaMap[side].get();
            ASSERT_NE(wall, nullptr);
            if (!wall->activeInHierarchy()) continue;
            EXPECT_GE(wall->transformPoint({0, 0.5f}).y, ceilingBottom) << wall->name;
        }
    }
}

}  // namespace
}  // namespace game::test
